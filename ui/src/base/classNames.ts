/** `classNames("btn", variant, active && "on")`: joins the names that are there. */
export function classNames(...names: (string | false | null | undefined)[]): string {
  return names.filter(Boolean).join(" ");
}
