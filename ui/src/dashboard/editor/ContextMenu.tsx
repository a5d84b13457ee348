import { useEffect, useLayoutEffect, useRef, useState, type ReactNode } from "react";
import { createPortal } from "react-dom";
import type { Position } from "@/boxes/rect";
import { useT, type TextKey } from "@/i18n";
import { hasAppleKeyboard, hasKeyboardAndMouse } from "@/platform/device";
import { useNavigation } from "@/state/navigation";
import type { Alignment } from "../document/arrange";
import { isGroup } from "../document/tree";
import { useEditor } from "./editorState";
import { MENU_MARGIN_PX, placeMenu } from "./menuPlace";
import {
  align,
  anySelected,
  canDistribute,
  canGroup,
  copySelection,
  cutSelection,
  deleteSelection,
  distribute,
  duplicateSelection,
  group,
  paste,
  reorder,
  selectAll,
  toggleHidden,
  toggleLocked,
  ungroup,
} from "./operations";
import "./ContextMenu.css";

/** Clicks this soon after opening come from the press that opened it. */
const SETTLE_MS = 350;

interface Entry {
  text: TextKey;
  hint?: string;
  disabled: boolean;
  run(): void;
}

const ALIGNMENTS: readonly [Alignment, TextKey][] = [
  ["left", "editor.alignLeft"],
  ["center", "editor.alignCenter"],
  ["right", "editor.alignRight"],
  ["top", "editor.alignTop"],
  ["middle", "editor.alignMiddle"],
  ["bottom", "editor.alignBottom"],
];

function entryGroups(groupName: string): Entry[][] {
  const none = useNavigation.getState().selection.length === 0;
  const emptyClipboard = useEditor.getState().clipboard === null;
  const count = useNavigation.getState().selection.length;
  return [
    [
      { text: "editor.copy", hint: "C", disabled: none, run: copySelection },
      { text: "editor.cut", hint: "X", disabled: none, run: cutSelection },
      { text: "editor.paste", hint: "V", disabled: emptyClipboard, run: paste },
      { text: "editor.duplicate", hint: "D", disabled: none, run: duplicateSelection },
      { text: "editor.delete", hint: "⌫", disabled: none, run: deleteSelection },
    ],
    [
      {
        text: anySelected((node) => node.locked) ? "editor.unlock" : "editor.lock",
        disabled: none,
        run: toggleLocked,
      },
      {
        text: anySelected((node) => node.hidden) ? "editor.show" : "editor.hide",
        disabled: none,
        run: toggleHidden,
      },
    ],
    [
      { text: "editor.toFront", hint: "⇧]", disabled: none, run: () => reorder("front") },
      { text: "boxes.forward", hint: "]", disabled: none, run: () => reorder("forward") },
      { text: "boxes.backward", hint: "[", disabled: none, run: () => reorder("backward") },
      { text: "editor.toBack", hint: "⇧[", disabled: none, run: () => reorder("back") },
    ],
    [
      { text: "editor.groupAction", hint: "G", disabled: !canGroup(), run: () => group(groupName) },
      { text: "editor.ungroup", hint: "⇧G", disabled: !anySelected(isGroup), run: ungroup },
    ],
    [
      ...ALIGNMENTS.map(([alignment, text]) => ({
        text,
        disabled: none,
        run: () => align(alignment),
      })),
      {
        text: "editor.distributeH",
        disabled: count < 3 || !canDistribute(),
        run: () => distribute("horizontal"),
      },
      {
        text: "editor.distributeV",
        disabled: count < 3 || !canDistribute(),
        run: () => distribute("vertical"),
      },
    ],
    [{ text: "editor.selectAll", hint: "A", disabled: false, run: selectAll }],
  ];
}

function hintOf(hint: string | undefined): ReactNode {
  if (!hint || !hasKeyboardAndMouse()) {
    return null;
  }
  const prefix = hint === "⌫" ? "" : hasAppleKeyboard() ? "⌘" : "Ctrl+";
  return <kbd>{prefix + hint}</kbd>;
}

/** What can be done to the selection, at the pointer. */
export function ContextMenu({ at, onClose }: { at: Position; onClose(): void }) {
  const t = useT();
  const menu = useRef<HTMLDivElement>(null);
  const [place, setPlace] = useState<Position | null>(null);
  const openedAt = useRef(performance.now());
  const settled = () => performance.now() - openedAt.current >= SETTLE_MS;

  useLayoutEffect(() => {
    const element = menu.current;
    if (element) {
      const size = { width: element.offsetWidth, height: element.offsetHeight };
      setPlace(placeMenu(at, size, { width: window.innerWidth, height: window.innerHeight }));
    }
  }, [at]);

  useEffect(() => {
    const pressOutside = (event: PointerEvent) => {
      if (settled() && !menu.current?.contains(event.target as Node)) {
        onClose();
      }
    };
    const escape = (event: KeyboardEvent) => {
      if (event.key === "Escape") {
        event.stopPropagation();
        onClose();
      }
    };
    window.addEventListener("pointerdown", pressOutside, true);
    window.addEventListener("keydown", escape, true);
    window.addEventListener("blur", onClose);
    return () => {
      window.removeEventListener("pointerdown", pressOutside, true);
      window.removeEventListener("keydown", escape, true);
      window.removeEventListener("blur", onClose);
    };
  });

  const groups = entryGroups(t("editor.group"));
  return createPortal(
    <div
      ref={menu}
      className="editor-menu"
      role="menu"
      style={{
        left: place?.x ?? at.x,
        top: place?.y ?? at.y,
        visibility: place ? "visible" : "hidden",
        maxHeight: `calc(100vh - ${2 * MENU_MARGIN_PX}px)`,
      }}
    >
      {groups.map((entries, index) => (
        <div key={index} className="editor-menu-group" role="group">
          {entries.map((entry) => (
            <button
              key={entry.text}
              type="button"
              role="menuitem"
              disabled={entry.disabled}
              onClick={() => {
                if (settled()) {
                  entry.run();
                  onClose();
                }
              }}
            >
              <span>{t(entry.text)}</span>
              {hintOf(entry.hint)}
            </button>
          ))}
        </div>
      ))}
    </div>,
    document.body,
  );
}
