import { Banner, Button, Hint } from "@/controls";
import { useT } from "@/i18n";

/** What a setup view shows before its data: a wait, or the failure with a retry. */
export function NotLoaded({
  failed,
  text,
  retry,
}: {
  failed: boolean;
  text: string;
  retry(): void;
}) {
  const t = useT();
  if (!failed) {
    return <Hint>{t("setupLibrary.loading")}</Hint>;
  }
  return (
    <Banner tone="err" action={<Button onClick={retry}>{t("setupLibrary.retry")}</Button>}>
      {text}
    </Banner>
  );
}
