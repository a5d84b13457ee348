import { Button } from "@/controls";
import { BugReportButton } from "@/features/support/BugReportButton";
import { dismissToast, useToasts } from "@/state/toasts";
import "./ToastList.css";

export function ToastList() {
  const toasts = useToasts((store) => store.toasts);
  return (
    <div className="toasts" aria-live="polite">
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
