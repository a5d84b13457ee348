import { use, useDeferredValue, type ReactNode } from "react";
import { classNames } from "@/base/classNames";
import { ErrorBoundary, useElementSize } from "@/controls";
import { useT, type Translate } from "@/i18n";
import { BugReportButton } from "@/features/support/BugReportButton";
import {
  BENCH_WIDTH,
  lowestBottom,
  STACK_BELOW_PX,
  STACK_TOUCH_BELOW_PX,
  type BenchPanel,
} from "./bench";
import { shownChannel } from "./chartSamples";
import { StudyContext } from "./study";
import "./BenchView.css";

const WIDE_FROM = 660;
const STACKED_MIN_PX = 220;
const STACKED_MAX_PX = 520;

export function panelTitle(t: Translate, panel: BenchPanel, single = false): string {
  if (panel.type === "chart") {
    return t(`track.ch.${shownChannel(panel.channel, single)}`);
  }
  return t(`bench.type.${panel.type}`);
}

function stacked(width: number): boolean {
  const coarse = matchMedia("(pointer: coarse)").matches;
  return width < STACK_BELOW_PX || (coarse && innerHeight < STACK_TOUCH_BELOW_PX);
}

/** One panel, with its title and a boundary that keeps its failure to itself. */
export function PanelFrame({
  panel,
  children,
  sizeKey,
}: {
  panel: BenchPanel;
  children: ReactNode;
  sizeKey: string;
}) {
  const t = useT();
  const single = !use(StudyContext)?.b;
  return (
    <section
      className={classNames("bench-panel", panel.type, panel.w > WIDE_FROM && "wide")}
      data-panel={panel.id}
    >
      {panel.type !== "laps" && (
        <h3 className="bench-panel-title">{panelTitle(t, panel, single)}</h3>
      )}
      <div className="bench-panel-body">
        <ErrorBoundary
          where={`study panel ${panel.type}`}
          resetKey={sizeKey}
          fallback={(incident) => (
            <div className="panel-note">
              <p>{t("bench.panelFailed")}</p>
              <BugReportButton incident={incident} />
            </div>
          )}
        >
          {children}
        </ErrorBoundary>
      </div>
    </section>
  );
}

interface BenchViewProps {
  panels: readonly BenchPanel[];
  render(panel: BenchPanel): ReactNode;
}

/** The panels at their places, scaled to the width; stacked in a narrow window. */
export function BenchView({ panels, render }: BenchViewProps) {
  const [ref, size] = useElementSize();
  // The panels of a whole lap take tens of milliseconds to build: they first come in a render
  // that gives way to the display between its steps, not in the commit that measured the bench.
  const measured = useDeferredValue(size.width > 0);
  const scale = size.width / BENCH_WIDTH;
  const stack = size.width > 0 && stacked(size.width);
  const ordered = stack ? [...panels].sort((a, b) => a.y - b.y || a.x - b.x) : panels;
  return (
    <div
      ref={ref}
      className={classNames("bench-view", stack && "stacked")}
      style={stack ? undefined : { height: lowestBottom(panels) * scale }}
    >
      {measured &&
        size.width > 0 &&
        ordered.map((panel) => {
          const style = stack
            ? {
                height:
                  panel.type === "laps"
                    ? undefined
                    : Math.min(STACKED_MAX_PX, Math.max(STACKED_MIN_PX, panel.h)),
              }
            : {
                left: panel.x * scale,
                top: panel.y * scale,
                width: panel.w * scale,
                height: panel.h * scale,
              };
          return (
            <div key={panel.id} className="bench-slot" style={style}>
              <PanelFrame panel={panel} sizeKey={`${style.width}x${style.height}`}>
                {render(panel)}
              </PanelFrame>
            </div>
          );
        })}
    </div>
  );
}
