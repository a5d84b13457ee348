import { useState, type ReactNode } from "react";
import { Button, Modal } from "@/controls";
import { useT } from "@/i18n";
import { useLive } from "@/state/live";
import "./BroadcastingGate.css";

const STEPS = [1, 2, 3, 4, 5, 6, 7] as const;

function BroadcastingNote() {
  const t = useT();
  const [explaining, setExplaining] = useState(false);
  return (
    <div className="broadcasting-note">
      <strong>{t("broadcasting.needed")}</strong>
      <p>{t("broadcasting.why")}</p>
      <Button onClick={() => setExplaining(true)}>{t("broadcasting.how")}</Button>
      {explaining && (
        <Modal title={t("broadcasting.title")} onClose={() => setExplaining(false)}>
          <div className="stack">
            <ol className="broadcasting-steps">
              {STEPS.map((step) => (
                <li key={step}>{t(`broadcasting.step${step}`)}</li>
              ))}
            </ol>
            <p className="muted">{t("broadcasting.hint")}</p>
          </div>
        </Modal>
      )}
    </div>
  );
}

/** ACC tells of other cars and the weather only with broadcasting on; until then, this says how. */
export function BroadcastingGate({ children }: { children: ReactNode }) {
  const isAcc = useLive("status", (status) => status?.game === "acc");
  const broadcasting = useLive("meta", (meta) => meta["acc.broadcasting"] === "on");
  return isAcc && !broadcasting ? <BroadcastingNote /> : children;
}
