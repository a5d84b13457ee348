import { useEffect, useState } from "react";
import { classNames } from "@/base/classNames";
import { Logo, TAGLINE } from "@/controls";
import { browserLanguage, translate } from "@/i18n";
import "./SplashScreen.css";

const ASSEMBLE_MS = 1650;
const LEAVE_MS = 520;
const START_LIGHTS = [0, 1, 2, 3, 4];

/** True from `delayMs` after `started` became true. */
function useDelayed(started: boolean, delayMs: number): boolean {
  const [elapsed, setElapsed] = useState(false);
  useEffect(() => {
    const timer = started ? setTimeout(setElapsed, delayMs, true) : undefined;
    return () => clearTimeout(timer);
  }, [started, delayMs]);
  return elapsed;
}

/** Covers the window until its animation has played and start-up is `ready`. */
export function SplashScreen({ ready }: { ready: boolean }) {
  const [skipped, setSkipped] = useState(false);
  const assembled = useDelayed(true, ASSEMBLE_MS);
  const leaving = ready && (assembled || skipped);
  const gone = useDelayed(leaving, LEAVE_MS);
  if (gone) {
    return null;
  }
  return (
    <div
      className={classNames("splash", leaving && "leaving")}
      role="img"
      aria-label={`Corvane — ${TAGLINE}`}
      onClick={() => ready && setSkipped(true)}
    >
      <div className="splash-mark">
        <Logo variant="full" height={116} />
        <span className="splash-wipe" />
      </div>
      <div className="splash-lights">
        {START_LIGHTS.map((light) => (
          <span key={light} style={{ animationDelay: `${0.4 + light * 0.2}s` }} />
        ))}
      </div>
      {/* The user's own language is not known yet. */}
      <p>{translate(browserLanguage(), "splash.slogan")}</p>
    </div>
  );
}
