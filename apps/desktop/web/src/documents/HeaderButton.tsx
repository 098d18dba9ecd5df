import { Button, type ButtonProps } from "../ui/Button";

// A button of the editors' header. When the window is too narrow for the
// header's controls to stand side by side, its label gives way: the button
// shows its icon alone, as a square, named by its tooltip and, for
// assistive technology, by the label kept out of sight. So every header
// button has a tooltip.
export function HeaderButton({ className = "", children, ...rest }: ButtonProps & { title: string }) {
  return (
    <Button className={`max-[1280px]:w-8 max-[1280px]:px-0 ${className}`} {...rest}>
      <span className="max-[1280px]:sr-only">{children}</span>
    </Button>
  );
}
