import { useLayoutEffect, useRef, useState } from "react";
import { Button } from "@/controls";
import { BugReportButton } from "@/features/support/BugReportButton";
import { useNavigation } from "@/state/navigation";
import { dismissToast, useToasts, type Toast } from "@/state/toasts";
import { clearCorner, type ToastCorner } from "./toastCorner";
import "./ToastList.css";

const TRACK_MAPS = '.widget-slot[data-type^="map."]';

/**
 * On the dashboard the toasts keep to the strip at the foot of the window that the screen leaves
 * free, one line each; the newest of them, as many as fit there without hiding one another.
 */
export const TOASTS_IN_FOOT_STRIP = 2;

/** Looked at again with every new toast: the screen or the window may have changed since. */
function useClearCorner(count: number, inStrip: boolean) {
  const list = useRef<HTMLDivElement>(null);
  const [corner, setCorner] = useState<ToastCorner>("bottom-right");
  useLayoutEffect(() => {
    const element = list.current;
    if (!element || count === 0 || inStrip) {
      return;
    }
    const maps = [...document.querySelectorAll(TRACK_MAPS)].map((map) =>
      map.getBoundingClientRect(),
    );
    const stack = element.getBoundingClientRect();
    const window = { left: 0, top: 0, width: innerWidth, height: innerHeight };
    setCorner(clearCorner(maps, stack, window));
  }, [count, inStrip]);
  return { list, corner };
}

function ToastItem({ id, text, tone, action, incident }: Toast) {
  return (
    <div className={`toast tone-${tone}`} onClick={() => dismissToast(id)}>
      <p>{text}</p>
      {action && (
        <Button className="toast-action" onClick={action.run}>
          {action.label}
        </Button>
      )}
      {incident && (
        <div className="row" onClick={(event) => event.stopPropagation()}>
          <BugReportButton incident={incident} screen={incident.where} />
        </div>
      )}
    </div>
  );
}

export function ToastList() {
  const toasts = useToasts((store) => store.toasts);
  const inStrip = useNavigation((navigation) => navigation.page === "dashboard");
  const { list, corner } = useClearCorner(toasts.length, inStrip);
  const shown = inStrip ? toasts.slice(-TOASTS_IN_FOOT_STRIP) : toasts;
  return (
    <div
      ref={list}
      className="toasts"
      data-form={inStrip ? "strip" : undefined}
      data-corner={inStrip ? undefined : corner}
      aria-live="polite"
    >
      {shown.map((shownToast) => (
        <ToastItem key={shownToast.id} {...shownToast} />
      ))}
    </div>
  );
}
