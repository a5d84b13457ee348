import { useId, useRef } from "react";
import { Button, Logo, useDialogFocus } from "@/controls";
import { useT } from "@/i18n";
import { setPage, useNavigation } from "@/state/navigation";
import { finishWizard } from "./progress";
import "./WelcomeScreen.css";

const CIRCUIT =
  "M150 470H640c70 0 96-62 52-108l-70-72c-30-32-14-74 28-84l72-17c62-15 56-109-14-109H470c-44 0-62 26-72 62l-22 80c-13 46-70 52-96 14l-40-58c-32-46-104-34-116 22L82 396c-9 42 22 74 68 74z";

function joinAsEngineer(): void {
  finishWizard();
  setPage("engineer");
}

export function WelcomeScreen() {
  const t = useT();
  const titleId = useId();
  const screen = useRef<HTMLDivElement>(null);
  useDialogFocus(screen);
  return (
    <div
      ref={screen}
      className="welcome"
      role="dialog"
      aria-modal
      aria-labelledby={titleId}
      tabIndex={-1}
    >
      <svg className="welcome-circuit" viewBox="40 40 760 470" aria-hidden>
        <path d={CIRCUIT} />
        <path d={CIRCUIT} pathLength={100} />
      </svg>
      <div className="welcome-card">
        <Logo height={34} />
        <h1 id={titleId}>{t("welcome.title")}</h1>
        <p>{t("welcome.lead")}</p>
        <div className="welcome-actions">
          <Button
            variant="primary"
            icon="Gamepad2"
            onClick={() => useNavigation.setState({ wizardOpen: true })}
          >
            {t("welcome.connect")}
          </Button>
          <Button icon="Headset" onClick={joinAsEngineer}>
            {t("welcome.engineer")}
          </Button>
        </div>
      </div>
    </div>
  );
}
