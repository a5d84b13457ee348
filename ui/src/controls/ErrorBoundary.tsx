import { Component, type ErrorInfo, type ReactNode } from "react";
import { log } from "@/bridge/log";
import { createIncident, type Incident } from "@/platform/incident";

const LOGGED_STACK_LINES = 4;

interface ErrorBoundaryProps {
  /** Names the place in the log and in a problem report, as in "sessions page". */
  where: string;
  fallback(incident: Incident, retry: () => void): ReactNode;
  /** After a failure, the children are tried again when this changes. */
  resetKey?: unknown;
  children: ReactNode;
}

interface ErrorBoundaryState {
  failed: boolean;
  incident?: Incident;
}

/** Logs a failure to render its children, and shows `fallback` in their place. */
export class ErrorBoundary extends Component<ErrorBoundaryProps, ErrorBoundaryState> {
  override state: ErrorBoundaryState = { failed: false };

  static getDerivedStateFromError(): ErrorBoundaryState {
    return { failed: true };
  }

  override componentDidCatch(error: unknown, { componentStack }: ErrorInfo): void {
    const incident = createIncident(error, this.props.where);
    const stack = componentStack
      ?.trim()
      .split(/\s*\n\s*/)
      .slice(0, LOGGED_STACK_LINES)
      .join(" < ");
    log(
      "error",
      `[${incident.id}] ui: ${incident.where}: ${incident.message}${stack ? ` [${stack}]` : ""}`,
    );
    this.setState({ incident });
  }

  override componentDidUpdate(previous: ErrorBoundaryProps, before: ErrorBoundaryState): void {
    if (before.failed && previous.resetKey !== this.props.resetKey) {
      this.retry();
    }
  }

  private readonly retry = () => this.setState({ failed: false, incident: undefined });

  override render(): ReactNode {
    const { failed, incident } = this.state;
    return failed ? incident && this.props.fallback(incident, this.retry) : this.props.children;
  }
}
