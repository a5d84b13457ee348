import { Button } from "@/controls";
import { useT } from "@/i18n";
import { PAGE_SIZE, pageCount } from "./library";

interface SessionPagerProps {
  total: number;
  offset: number;
  /** A page is on its way: neither button asks for another meanwhile. */
  loading: boolean;
  onOffset(offset: number): void;
}

export function SessionPager({ total, offset, loading, onOffset }: SessionPagerProps) {
  const t = useT();
  return (
    <div className="row session-pages">
      <span>
        {total === 1 ? t("sessions.countOne") : t("sessions.count", { count: total })} ·{" "}
        {offset / PAGE_SIZE + 1}/{pageCount(total)}
      </span>
      <Button
        disabled={offset === 0 || loading}
        onClick={() => onOffset(Math.max(0, offset - PAGE_SIZE))}
      >
        {t("sessions.previous")}
      </Button>
      <Button
        disabled={loading || offset + PAGE_SIZE >= total}
        onClick={() => onOffset(offset + PAGE_SIZE)}
      >
        {t("sessions.next")}
      </Button>
    </div>
  );
}
