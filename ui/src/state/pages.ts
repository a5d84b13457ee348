/** The pages of the interface. Free of imports: the entry script reads it before anything loads. */
export const PAGES = [
  "dashboard",
  "editor",
  "sessions",
  "analysis",
  "tools",
  "tracks",
  "engineer",
  "online",
  "settings",
  "inspector",
] as const;

export type Page = (typeof PAGES)[number];
