/**
 * Keeps versions without being asked: the state before each big change, the document when the
 * editor is first opened, and a copy every ten minutes of editing. Runs in the main window only.
 */
import { t, type TextKey } from "@/i18n";
import { useNavigation } from "@/state/navigation";
import { useDocument, type DocumentState } from "../../document/store";
import { saveVersion } from "./versions";

const REPEAT_GUARD_MS = 5 * 60_000;
const PERIODIC_CHECK_MS = 60_000;
const PERIODIC_INTERVAL_MS = 10 * 60_000;

/** Starting over keeps its own version, whichever window it is done in. */
const BIG_CHANGES: Readonly<Record<string, TextKey>> = {
  theme: "version.auto.theme",
  template: "version.auto.template",
  "restore template": "version.auto.template",
  "import screen": "version.auto.import",
  import: "version.auto.import",
  "clear screen": "version.auto.clear",
  "clone screen": "version.auto.clone",
  canvas: "version.auto.canvas",
  restore: "version.auto.restore",
};

interface Clock {
  now(): number;
  every(ms: number, run: () => void): () => void;
}

const REAL_CLOCK: Clock = {
  now: () => Date.now(),
  every(ms, run) {
    const timer = setInterval(run, ms);
    return () => clearInterval(timer);
  },
};

let editorOpenedSaved = false;

/** Returns how to stop. */
export function watchVersions(clock: Clock = REAL_CLOCK): () => void {
  let lastAuto: { key: TextKey; at: number } | null = null;
  let lastPeriodic = clock.now();
  let changed = false;

  function onDocument(state: DocumentState, previous: DocumentState) {
    if (state.doc === previous.doc || !previous.doc || state.game !== previous.game) {
      return;
    }
    changed = true;
    const entry = state.past.at(-1);
    const fresh = entry !== undefined && entry.before === previous.doc && entry.after === state.doc;
    const key = fresh ? BIG_CHANGES[entry.label] : undefined;
    const undone = state.future.length > previous.future.length;
    if (!key || undone) {
      return;
    }
    const at = clock.now();
    if (lastAuto?.key === key && at - lastAuto.at < REPEAT_GUARD_MS) {
      return;
    }
    lastAuto = { key, at };
    changed = false;
    void saveVersion(t(key), previous.doc);
  }

  function onPage() {
    const { doc } = useDocument.getState();
    if (!editorOpenedSaved && doc && useNavigation.getState().page === "editor") {
      editorOpenedSaved = true;
      void saveVersion(t("version.auto.editor"), doc);
    }
  }

  const stopDocument = useDocument.subscribe(onDocument);
  const stopPage = useNavigation.subscribe(onPage);
  onPage();
  const stopPeriodic = clock.every(PERIODIC_CHECK_MS, () => {
    const at = clock.now();
    if (changed && at - lastPeriodic >= PERIODIC_INTERVAL_MS) {
      lastPeriodic = at;
      changed = false;
      void saveVersion(t("version.auto.periodic"));
    }
  });
  return () => {
    stopDocument();
    stopPage();
    stopPeriodic();
  };
}
