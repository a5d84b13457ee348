import { useEffect, useId, useLayoutEffect, useRef, useState, type RefObject } from "react";
import { shallow } from "zustand/shallow";
import { classNames } from "@/base/classNames";
import { Button, useDialogFocus, useKeyCapture } from "@/controls";
import { useT } from "@/i18n";
import { setPage, useNavigation } from "@/state/navigation";
import { finishTour, showTourStep } from "./progress";
import { findTarget, placeCard, ringAround, TOUR_STEPS, type Box } from "./tour";
import "./GuidedTour.css";

/** Follows the target frame by frame: its page may still be loading, or scrolling into view. */
function useSpotlight(target: string | undefined, card: RefObject<HTMLElement | null>) {
  const [ring, setRing] = useState<Box | null>(null);
  const [cardAt, setCardAt] = useState({ left: 0, top: 0 });

  useLayoutEffect(() => {
    let frame = 0;
    let revealed = false;
    function follow() {
      frame = requestAnimationFrame(follow);
      const element = target ? findTarget(target) : undefined;
      if (element && !revealed) {
        revealed = true;
        element.scrollIntoView({ block: "nearest", inline: "nearest" });
      }
      const nextRing = element ? ringAround(element) : null;
      setRing((shown) => (shallow(shown, nextRing) ? shown : nextRing));
      if (card.current) {
        const size = { width: card.current.offsetWidth, height: card.current.offsetHeight };
        const at = placeCard(nextRing, size, { width: innerWidth, height: innerHeight });
        setCardAt((shown) => (shallow(shown, at) ? shown : at));
      }
    }
    follow();
    return () => cancelAnimationFrame(frame);
  }, [target, card]);

  return { ring, cardAt };
}

export function GuidedTour({ stepIndex }: { stepIndex: number }) {
  const t = useT();
  const id = useId();
  const card = useRef<HTMLDivElement>(null);
  const primary = useRef<HTMLButtonElement>(null);
  const [homePage] = useState(() => useNavigation.getState().page);
  const step = TOUR_STEPS[stepIndex];
  const total = TOUR_STEPS.length;
  const first = stepIndex === 0;
  const last = stepIndex >= total - 1;
  const { ring, cardAt } = useSpotlight(step?.target, card);

  function finish() {
    finishTour();
    setPage(homePage);
  }
  const next = last ? finish : () => showTourStep(stepIndex + 1);
  const back = first ? undefined : () => showTourStep(stepIndex - 1);

  useDialogFocus(card);
  useKeyCapture(({ key }) => {
    const action = { Escape: finish, ArrowRight: next, ArrowLeft: back }[key];
    action?.();
    return action !== undefined;
  });
  useEffect(() => {
    if (step?.page) {
      setPage(step.page);
    }
    primary.current?.focus();
  }, [step]);

  return (
    step && (
      <div className={classNames("tour", !ring && "dimmed")}>
        {ring && <div className="tour-ring" style={ring} />}
        <div
          ref={card}
          className="tour-card"
          style={cardAt}
          role="dialog"
          aria-modal
          aria-labelledby={`${id}title`}
          aria-describedby={`${id}body`}
          tabIndex={-1}
        >
          <div
            className="tour-progress"
            role="img"
            aria-label={t("tour.progress", { n: stepIndex + 1, total })}
          >
            {TOUR_STEPS.map((other, index) => (
              <span
                key={other.id}
                className={classNames(index === stepIndex && "on", index < stepIndex && "done")}
              />
            ))}
          </div>
          <h2 id={`${id}title`}>{t(`tour.${step.id}.title`)}</h2>
          <p id={`${id}body`}>{t(`tour.${step.id}.body`)}</p>
          <footer>
            <Button variant="ghost" onClick={finish}>
              {t(last ? "tour.close" : "tour.skip")}
            </Button>
            <span className="tour-count">{`${stepIndex + 1}/${total}`}</span>
            {back && (
              <Button icon="ChevronLeft" onClick={back}>
                {t("tour.back")}
              </Button>
            )}
            <Button ref={primary} variant="primary" onClick={next}>
              {t(first ? "tour.start" : last ? "tour.done" : "tour.next")}
            </Button>
          </footer>
        </div>
      </div>
    )
  );
}
