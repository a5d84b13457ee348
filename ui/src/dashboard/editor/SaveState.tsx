import { useEffect, useState } from "react";
import { useT, type Translate } from "@/i18n";
import { useDocument } from "../document/store";

const SECOND_MS = 1000;
const JUST_NOW_S = 5;
const MINUTE_S = 60;

export function savedAgo(t: Translate, agoMs: number): string {
  const seconds = Math.floor(agoMs / SECOND_MS);
  if (seconds < JUST_NOW_S) {
    return t("editor.justNow");
  }
  if (seconds < MINUTE_S) {
    return t("editor.secondsAgo", { n: seconds });
  }
  return t("editor.minutesAgo", { n: Math.round(seconds / MINUTE_S) });
}

/** "Saving…", "Unsaved changes" or how long ago the last save was, kept up to date. */
export function SaveState() {
  const t = useT();
  const saving = useDocument((state) => state.saving);
  const dirty = useDocument((state) => state.dirty);
  const lastSavedAt = useDocument((state) => state.lastSavedAt);
  const [now, setNow] = useState(Date.now);
  useEffect(() => {
    const timer = setInterval(() => setNow(Date.now()), SECOND_MS);
    return () => clearInterval(timer);
  }, []);
  let text = "";
  if (saving) {
    text = t("editor.saving");
  } else if (dirty) {
    text = t("editor.unsaved");
  } else if (lastSavedAt !== null) {
    text = t("editor.saved", { ago: savedAgo(t, now - lastSavedAt) });
  }
  return (
    <span className="editor-save-state wide-only" role="status">
      {text}
    </span>
  );
}
