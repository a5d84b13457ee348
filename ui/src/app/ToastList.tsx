import { useEffect, useLayoutEffect, useRef, useState } from "react";
import { Button } from "@/controls";
import { BugReportButton } from "@/features/support/BugReportButton";
import { useNavigation } from "@/state/navigation";
import { dismissToast, useToasts, type Toast } from "@/state/toasts";
import {
  clearCorner,
  dashboardPlace,
  type DashboardPlace,
  type Rect,
  type ToastCorner,
} from "./toastCorner";
import "./ToastList.css";

const TRACK_MAPS = '.widget-slot[data-type^="map."]';
const DASHBOARD_WIDGETS = ".viewer-stage .widget-slot";
/** Long enough for the dashboard to have drawn its screen at the window's new size. */
const RESIZE_SETTLE_MS = 200;

const rectsOf = (selector: string): Rect[] =>
  [...document.querySelectorAll(selector)].map((element) => element.getBoundingClientRect());

const windowRect = (): Rect => ({ left: 0, top: 0, width: innerWidth, height: innerHeight });

function applyPlace(list: HTMLElement, place: DashboardPlace) {
  list.dataset.form = place.form;
  if (place.form === "stack") {
    list.dataset.corner = place.corner;
  } else {
    delete list.dataset.corner;
  }
}

/**
 * The dashboard keeps its whole window for the screen, at the scale and shape that the window
 * gives it, so the toasts have no room of their own there. They lie where they hide the least of
 * the screen's widgets: in a row along the foot of the window, which the built-in screens leave
 * free and where a letterbox lies, or, when the row would hide more, stacked in the clearest
 * corner. Every toast shows, each whole, also during a replay; while the replay bar is shown they
 * stand above it.
 *
 * Only drawn toasts have a size, so both forms are tried on the list itself before it is painted,
 * where they rest when the replay bar is away.
 */
function placeOnDashboard(list: HTMLElement): DashboardPlace {
  const widgets = rectsOf(DASHBOARD_WIDGETS);
  list.dataset.measuring = "";
  applyPlace(list, { form: "row" });
  const row = [...list.children].map((toast) => toast.getBoundingClientRect());
  applyPlace(list, { form: "stack", corner: "bottom-right" });
  const place = dashboardPlace(widgets, row, list.getBoundingClientRect(), windowRect());
  applyPlace(list, place);
  delete list.dataset.measuring;
  return place;
}

function placeOnPage(list: HTMLElement): ToastCorner {
  return clearCorner(rectsOf(TRACK_MAPS), list.getBoundingClientRect(), windowRect());
}

/** Counts the window's changes of size, once each has settled. */
function useWindowResizes(): number {
  const [resizes, setResizes] = useState(0);
  useEffect(() => {
    let timer: ReturnType<typeof setTimeout> | undefined;
    const settle = () => {
      clearTimeout(timer);
      timer = setTimeout(() => setResizes((count) => count + 1), RESIZE_SETTLE_MS);
    };
    addEventListener("resize", settle);
    return () => {
      clearTimeout(timer);
      removeEventListener("resize", settle);
    };
  }, []);
  return resizes;
}

/**
 * Looked at again with every change of the toasts, of the screen shown and of the window's size:
 * what lies under them may have changed.
 */
function usePlace(toasts: readonly Toast[], onDashboard: boolean) {
  const list = useRef<HTMLDivElement>(null);
  const screen = useNavigation((navigation) => navigation.screen);
  const resizes = useWindowResizes();
  const [place, setPlace] = useState<DashboardPlace>({ form: "row" });
  const [corner, setCorner] = useState<ToastCorner>("bottom-right");
  useLayoutEffect(() => {
    const element = list.current;
    if (!element || toasts.length === 0) {
      return;
    }
    if (onDashboard) {
      setPlace(placeOnDashboard(element));
    } else {
      setCorner(placeOnPage(element));
    }
  }, [toasts, onDashboard, screen, resizes]);
  if (!onDashboard) {
    return { list, form: undefined, corner };
  }
  return { list, form: place.form, corner: place.form === "stack" ? place.corner : undefined };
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
  const onDashboard = useNavigation((navigation) => navigation.page === "dashboard");
  const { list, form, corner } = usePlace(toasts, onDashboard);
  return (
    <div ref={list} className="toasts" data-form={form} data-corner={corner} aria-live="polite">
      {toasts.map((shown) => (
        <ToastItem key={shown.id} {...shown} />
      ))}
    </div>
  );
}
