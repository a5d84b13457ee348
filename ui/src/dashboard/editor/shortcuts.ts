/** The editor's keys. A key typed into a text field, or pressed while a dialog is open, is not one. */
import { nudgeOf } from "@/boxes/grid";
import { isTextEntry } from "@/controls";
import { t } from "@/i18n";
import { setScreen } from "@/state/navigation";
import { saveNow } from "../document/saving";
import { redo, undo } from "../document/store";
import {
  copySelection,
  cutSelection,
  deleteSelection,
  duplicateSelection,
  group,
  nudge,
  paste,
  reorder,
  select,
  selectAll,
  ungroup,
} from "./operations";

type Action = () => void;

/** By the key's code, so that Shift may turn the bracket into whatever it makes of it. */
const WITH_MOD: Record<string, Action> = {
  KeyZ: undo,
  KeyY: redo,
  KeyC: copySelection,
  KeyX: cutSelection,
  KeyV: paste,
  KeyD: duplicateSelection,
  KeyA: selectAll,
  KeyS: () => void saveNow().catch(() => undefined),
  KeyG: () => group(t("editor.group")),
  BracketRight: () => reorder("forward"),
  BracketLeft: () => reorder("backward"),
  Digit1: () => setScreen(0),
  Digit2: () => setScreen(1),
  Digit3: () => setScreen(2),
  Digit4: () => setScreen(3),
};

const WITH_MOD_SHIFT: Record<string, Action> = {
  KeyZ: redo,
  KeyG: ungroup,
  BracketRight: () => reorder("front"),
  BracketLeft: () => reorder("back"),
};

const ALONE: Record<string, Action> = {
  Delete: deleteSelection,
  Backspace: deleteSelection,
  Escape: () => select([]),
};

function dialogOpen(): boolean {
  return document.querySelector("[aria-modal]") !== null;
}

function actionFor(event: KeyboardEvent): Action | undefined {
  const mod = event.ctrlKey || event.metaKey;
  if (mod) {
    return (event.shiftKey ? WITH_MOD_SHIFT : WITH_MOD)[event.code];
  }
  const step = nudgeOf(event);
  return step ? () => nudge(step.x, step.y) : ALONE[event.key];
}

/** Handles one key press; true when it was an editor shortcut. */
export function handleEditorKey(event: KeyboardEvent): boolean {
  if (event.defaultPrevented || isTextEntry(event) || dialogOpen()) {
    return false;
  }
  const action = actionFor(event);
  if (!action) {
    return false;
  }
  event.preventDefault();
  action();
  return true;
}
