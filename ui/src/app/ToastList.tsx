import { useLayoutEffect, useRef, useState } from "react";
import { Button } from "@/controls";
import { BugReportButton } from "@/features/support/BugReportButton";
import { dismissToast, useToasts } from "@/state/toasts";
import { clearCorner, type ToastCorner } from "./toastCorner";
import "./ToastList.css";

const TRACK_MAPS = '.widget-slot[data-type^="map."]';

/** Looked at again with every new toast: the screen or the window may have changed since. */
function useClearCorner(count: number) {
  const list = useRef<HTMLDivElement>(null);
  const [corner, setCorner] = useState<ToastCorner>("bottom-right");
  useLayoutEffect(() => {
    const element = list.current;
    if (!element || count === 0) {
      return;
    }
    const maps = [...document.querySelectorAll(TRACK_MAPS)].map((map) =>
      map.getBoundingClientRect(),
    );
    const stack = element.getBoundingClientRect();
    const window = { left: 0, top: 0, width: innerWidth, height: innerHeight };
    setCorner(clearCorner(maps, stack, window));
  }, [count]);
  return { list, corner };
}

export function ToastList() {
  const toasts = useToasts((store) => store.toasts);
  const { list, corner } = useClearCorner(toasts.length);
  return (
    <div ref={list} className="toasts" data-corner={corner} aria-live="polite">
      {toasts.map(({ id, text, tone, action, incident }) => (
        <div key={id} className={`toast tone-${tone}`} onClick={() => dismissToast(id)}>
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
      ))}
    </div>
  );
}
