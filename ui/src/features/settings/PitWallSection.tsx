import { Badge, Button, Hint, Toggle } from "@/controls";
import { useT } from "@/i18n";
import { isPanePage } from "@/platform/paneMarker";
import { openRememberedPanes } from "@/platform/panes";
import { patchSettings, useSettings } from "@/settings/store";

export function PitWallSection() {
  const t = useT();
  const pitwall = useSettings((settings) => settings.pitwall);
  const pages = pitwall.windows.filter(isPanePage);
  const empty = pages.length === 0;
  return (
    <>
      <Hint>{t("pitwall.hint")}</Hint>
      <div className="row">
        {empty
          ? t("pitwall.none")
          : pages.map((page) => <Badge key={page}>{t(`nav.${page}`)}</Badge>)}
      </div>
      <Toggle
        label={t("pitwall.reopen")}
        checked={pitwall.reopen}
        onChange={(reopen) => patchSettings("pitwall", { reopen })}
      />
      <div className="row">
        <Button icon="Columns3" disabled={empty} onClick={openRememberedPanes}>
          {t("pitwall.open")}
        </Button>
        <Button disabled={empty} onClick={() => patchSettings("pitwall", { windows: [] })}>
          {t("pitwall.forget")}
        </Button>
      </div>
    </>
  );
}
