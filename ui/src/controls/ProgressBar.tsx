import "./ProgressBar.css";

/** Without `percent` it only shows that something is under way. */
export function ProgressBar({ percent, label }: { percent?: number; label: string }) {
  return (
    <div className="progress-bar" role="progressbar" aria-label={label} aria-valuenow={percent}>
      <div style={percent === undefined ? undefined : { width: `${percent}%` }} />
    </div>
  );
}
