import type { TextKey } from "@/i18n";

/** The text of an account error code. */
export function accountErrorKey(code: string): TextKey {
  switch (code) {
    case "invalidCredentials":
      return "online.error.credentials";
    case "unauthorized":
      return "online.error.unauthorized";
    case "invalidInvite":
    case "alreadyMember":
      return "online.error.invite";
    case "quota":
      return "online.error.quota";
    case "rateLimited":
    case "busy":
      return "online.error.rate";
    case "logoutUnavailable":
      return "online.error.logout";
    default:
      return "online.error";
  }
}

export function libraryErrorKey(code: string): TextKey {
  switch (code) {
    case "invalidSession":
    case "tooLarge":
    case "invalidLap":
      return "online.library.invalid";
    case "sessionChanged":
      return "online.library.changed";
    case "quota":
      return "online.error.quota";
    default:
      return "online.error";
  }
}

/** The first letters of the first two words of the name, else of the username, else "?". */
export function initialsOf(name: string, username: string): string {
  const words = name.trim().split(/\s+/u).filter(Boolean);
  const letters = words.length > 0 ? words.map((word) => [...word][0]) : [[...username][0] ?? "?"];
  return letters.slice(0, 2).join("").toUpperCase();
}
