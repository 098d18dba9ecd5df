// The rendered pages beside an editor. Each page's SVG is shown as an
// image, never placed into the page as markup.

const svgDataUrl = (svg: string) => `data:image/svg+xml;charset=utf-8,${encodeURIComponent(svg)}`;

export function PagePreview({ pages, error }: { pages: readonly string[]; error: string | null }) {
  return (
    <section aria-label="Preview" className="scroll min-w-0 flex-1 bg-fill">
      {error !== null ? (
        <p className="selectable m-6 rounded-[10px] bg-coral/10 px-4 py-3 text-callout text-coral">{error}</p>
      ) : (
        pages.length > 0 && (
          <div className="mx-auto flex max-w-[720px] flex-col gap-6 p-8">
            {pages.map((svg, i) => (
              <img
                key={i}
                src={svgDataUrl(svg)}
                alt={`Page ${i + 1}`}
                draggable={false}
                className="h-auto w-full rounded-[3px] bg-white shadow-[0_0_0_0.5px_var(--color-hairline),0_4px_18px_rgb(0_0_0/0.1)]"
              />
            ))}
            {pages.length > 1 && <p className="text-center text-caption text-ink-3">{pages.length} pages</p>}
          </div>
        )
      )}
    </section>
  );
}
