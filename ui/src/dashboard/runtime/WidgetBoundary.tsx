import { Component, type ReactNode } from "react";
import { log } from "@/bridge/log";
import { t } from "@/i18n";
import { errorText } from "@/base/errors";
import type { WidgetNode } from "../document/types";

interface Props {
  node: WidgetNode;
  children: ReactNode;
}

interface State {
  node: WidgetNode;
  failed: boolean;
}

/** Keeps a failing renderer inside its own frame. Any edit of the node gives it another try. */
export class WidgetBoundary extends Component<Props, State> {
  override state = { node: this.props.node, failed: false };

  static getDerivedStateFromProps({ node }: Props, state: State): State | null {
    return node === state.node ? null : { node, failed: false };
  }

  static getDerivedStateFromError(): Partial<State> {
    return { failed: true };
  }

  override componentDidCatch(error: unknown): void {
    log("error", `layout: widget "${this.props.node.type}" failed: ${errorText(error)}`);
  }

  override render(): ReactNode {
    return this.state.failed ? (
      <div className="widget-fault">{t("widget.failed")}</div>
    ) : (
      this.props.children
    );
  }
}
