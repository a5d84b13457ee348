import { useEffect, useLayoutEffect, useRef, useState } from "react";
import { createPortal } from "react-dom";
import { clamp } from "@/base/numbers";
import { TipIllustration } from "./TipIllustration";
import { findTipTarget } from "./tipTarget";
import "./TooltipLayer.css";

const HOVER_DELAY_MS = 650;
const TOUCH_DELAY_MS = 450;
/** From the element, and from the window's edges. */
const GAP_PX = 8;

interface Tip {
  text: string;
  title: string | null;
  motion: string | null;
  anchor: DOMRect;
}

function tipOf(element: Element): Tip | null {
  const text = element.getAttribute("data-tip");
  if (!text || !element.isConnected) {
    return null;
  }
  return {
    text,
    title: element.getAttribute("data-tip-title"),
    motion: element.getAttribute("data-tip-motion"),
    anchor: element.getBoundingClientRect(),
  };
}

/** Follows the pointer and the focus, and calls `show` with the tip that is due. Returns how to stop. */
function watchForTips(show: (tip: Tip | null) => void): () => void {
  let timer: ReturnType<typeof setTimeout> | undefined;
  let hovered: Element | null = null;

  function hide() {
    clearTimeout(timer);
    show(null);
  }
  function schedule(target: Element | null, delayMs: number) {
    hide();
    if (target) {
      timer = setTimeout(() => show(tipOf(target)), delayMs);
    }
  }

  const listening = new AbortController();
  function listen<Type extends keyof WindowEventMap>(
    type: Type,
    listener: (event: WindowEventMap[Type]) => void,
  ) {
    window.addEventListener(type, listener, { capture: true, signal: listening.signal });
  }
  listen("pointerover", (event) => {
    const target = findTipTarget(event.target);
    if (event.pointerType !== "touch" && target !== hovered) {
      hovered = target;
      schedule(target, HOVER_DELAY_MS);
    }
  });
  listen("pointerout", (event) => {
    const leftWindow = event.pointerType !== "touch" && event.relatedTarget === null;
    if (leftWindow) {
      hovered = null;
      hide();
    }
  });
  listen("pointerdown", (event) =>
    schedule(event.pointerType === "touch" ? findTipTarget(event.target) : null, TOUCH_DELAY_MS),
  );
  listen("pointerup", () => clearTimeout(timer));
  listen("pointercancel", () => clearTimeout(timer));
  listen("focusin", ({ target }) => {
    if (target instanceof Element && target.matches(":focus-visible")) {
      schedule(findTipTarget(target), HOVER_DELAY_MS);
    }
  });
  listen("keydown", (event) => event.key === "Escape" && hide());
  listen("blur", hide);
  listen("scroll", hide);

  return () => {
    listening.abort();
    clearTimeout(timer);
  };
}

function placeCard(card: HTMLElement, anchor: DOMRect): void {
  const { width, height } = card.getBoundingClientRect();
  const below = anchor.bottom + GAP_PX;
  const above = anchor.top - GAP_PX - height;
  const goesBelow = below + height <= window.innerHeight - GAP_PX || above < GAP_PX;
  const centred = anchor.left + (anchor.width - width) / 2;
  card.style.top = `${goesBelow ? below : above}px`;
  card.style.left = `${clamp(centred, GAP_PX, window.innerWidth - GAP_PX - width)}px`;
}

/** Mounted once per window; shows the tooltip of any element with `tipAttributes` or a `title`. */
export function TooltipLayer() {
  const [tip, setTip] = useState<Tip | null>(null);
  const card = useRef<HTMLDivElement>(null);
  useEffect(() => watchForTips(setTip), []);
  useLayoutEffect(() => {
    if (tip && card.current) {
      placeCard(card.current, tip.anchor);
    }
  }, [tip]);

  return (
    tip &&
    createPortal(
      <div ref={card} className="tip-card" role="tooltip">
        {tip.motion && <TipIllustration motion={tip.motion} />}
        {tip.title && <strong>{tip.title}</strong>}
        {tip.text}
      </div>,
      document.body,
    )
  );
}
