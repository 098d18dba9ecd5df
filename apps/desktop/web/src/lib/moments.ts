// Moments of the page's own events, in the order they happened: a count that
// only grows, so that no two events share one, as two readings of a clock
// can. They order a read against the changes made while it was on its way.
//
//   const sentAt = nextMoment();  // … later, another event:
//   nextMoment() > sentAt;        // true
export type Moment = number;

let last: Moment = 0;

export const nextMoment = (): Moment => ++last;
