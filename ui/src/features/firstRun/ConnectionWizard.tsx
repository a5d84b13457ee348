import { useState } from "react";
import { classNames } from "@/base/classNames";
import { engineCommand } from "@/bridge/bridge";
import { Banner, Button, Heading, Icon, Modal, type IconName } from "@/controls";
import { ConnectionPanel } from "@/features/connection/ConnectionPanel";
import { DiagnosticsGrid } from "@/features/connection/DiagnosticsGrid";
import { SupportButton } from "@/features/support/SupportButton";
import { useT } from "@/i18n";
import { isLinuxDesktop } from "@/platform/device";
import { useSettings } from "@/settings/store";
import { useLive } from "@/state/live";
import type { EngineStatus } from "@/telemetry/records";
import { packetName } from "@/telemetry/wording";
import { finishWizard } from "./progress";
import "./ConnectionWizard.css";

const isReceiving = (status: EngineStatus | null) =>
  status?.source === "live" && status.state === "CONNECTED";

/** The demo or a recording: data arrives, but not from the game. */
const playingBack = (status: EngineStatus | null): "demo" | "replay" | null =>
  (status?.source === "demo" || status?.source === "replay") && status.state !== "DISCONNECTED"
    ? status.source
    : null;

function Checklist({ items, className }: { items: [IconName, string][]; className?: string }) {
  return (
    <ul className={classNames("wizard-list", className)}>
      {items.map(([icon, text]) => (
        <li key={icon}>
          <Icon name={icon} size={18} />
          {text}
        </li>
      ))}
    </ul>
  );
}

function Introduction() {
  const t = useT();
  return (
    <>
      <p>{t("wizard.p1.body")}</p>
      <Checklist
        items={[
          ["Network", t(isLinuxDesktop() ? "wizard.p1.b1.linux" : "wizard.p1.b1")],
          ["Gamepad2", t("wizard.p1.b2")],
          ["Info", t("wizard.p1.b3")],
        ]}
      />
    </>
  );
}

function Connecting() {
  const t = useT();
  return (
    <>
      <Heading>{t("wizard.p2.title")}</Heading>
      <ConnectionPanel compact />
    </>
  );
}

function Findings({ status }: { status: EngineStatus }) {
  const t = useT();
  const items: [IconName, string][] = [
    ["CircleCheck", t("wizard.found")],
    ["Activity", t("wizard.receiving")],
    ["Gauge", t("wizard.pps", { n: Math.round(status.packetRate) })],
  ];
  if (status.packetType) {
    items.push(["Box", t("wizard.packet", { p: packetName(status.packetType) })]);
  }
  return <Checklist className="wizard-found" items={items} />;
}

function Outcome() {
  const t = useT();
  const status = useLive("status");
  const playing = playingBack(status);
  return (
    <>
      <Heading>{t("wizard.p3.title")}</Heading>
      {status && isReceiving(status) ? (
        <Findings status={status} />
      ) : playing ? (
        <Banner tone="info" title={t(`status.${playing}`)}>
          {t(`wizard.${playing}Running`)}
        </Banner>
      ) : (
        <Banner title={t("wizard.failed")}>{t("wizard.tips")}</Banner>
      )}
      <DiagnosticsGrid />
    </>
  );
}

const STEPS = [Introduction, Connecting, Outcome];

async function finishWithDemo(): Promise<void> {
  if (await engineCommand({ type: "startDemo", game: useSettings.getState().game })) {
    finishWizard();
  }
}

export function ConnectionWizard() {
  const t = useT();
  const [step, setStep] = useState(0);
  const receiving = useLive("status", isReceiving);
  const playing = useLive("status", playingBack) !== null;
  const Step = STEPS[step];
  const last = step === STEPS.length - 1;

  const footer = (
    <>
      <Button variant="ghost" onClick={finishWizard}>
        {t("wizard.skip")}
      </Button>
      <SupportButton variant="ghost" />
      <span className="spacer" />
      {step > 0 && <Button onClick={() => setStep(step - 1)}>{t("common.back")}</Button>}
      {last && !receiving && !playing && (
        <Button icon="FlaskConical" onClick={finishWithDemo}>
          {t("conn.demo")}
        </Button>
      )}
      <Button variant="primary" onClick={last ? finishWizard : () => setStep(step + 1)}>
        {t("common.continue")}
      </Button>
    </>
  );

  return (
    <Modal title={t("wizard.title")} width={640} onClose={finishWizard} footer={footer}>
      <ol className="wizard-steps">
        {STEPS.map((_, index) => (
          <li
            key={index}
            className={classNames(index === step && "on", index < step && "done")}
            aria-current={index === step ? "step" : undefined}
          >
            <span>{index + 1}</span>
          </li>
        ))}
      </ol>
      <div className="wizard-step stack">{Step && <Step />}</div>
    </Modal>
  );
}
