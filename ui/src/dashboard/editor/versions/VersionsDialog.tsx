import { useEffect, useRef, useState } from "react";
import { Button, ConfirmDialog, Input, Modal } from "@/controls";
import { localeOf, useLanguage, useT } from "@/i18n";
import { useFollowing } from "@/state/following";
import { toast } from "@/state/toasts";
import { useDocument } from "../../document/store";
import {
  deleteVersion,
  listVersions,
  restoreVersion,
  saveVersion,
  startOver,
  type VersionInfo,
} from "./versions";

const DIALOG_WIDTH_PX = 560;

/** Hour and minute today, else also the day and the short month. */
export function versionTime(at: number, language: string, now = Date.now()): string {
  const date = new Date(at);
  const today = new Date(now).toDateString() === date.toDateString();
  const time: Intl.DateTimeFormatOptions = { hour: "2-digit", minute: "2-digit" };
  return date.toLocaleString(
    localeOf(language),
    today ? time : { ...time, day: "2-digit", month: "short" },
  );
}

export function VersionsDialog({ onClose }: { onClose(): void }) {
  const t = useT();
  const language = useLanguage();
  const game = useDocument((state) => state.game);
  const steps = useDocument((state) => state.past.length);
  const following = useFollowing((state) => state.following);
  const [versions, setVersions] = useState<VersionInfo[] | null>(null);
  const [name, setName] = useState("");
  const [asking, setAsking] = useState(false);
  const latestList = useRef(0);

  /** A list that arrives after a newer one was asked for, as after a change of game, is dropped. */
  function reload() {
    const asked = ++latestList.current;
    setVersions(null);
    void listVersions().then((listed) => asked === latestList.current && setVersions(listed));
  }
  useEffect(reload, [game]);

  async function saveNamed() {
    const saved = await saveVersion(name.trim() || t("version.manual"));
    if (saved) {
      setName("");
      toast(t("version.saved"), "success");
      reload();
    }
  }

  async function restore(version: VersionInfo) {
    const restored = await restoreVersion(version.id);
    if (restored) {
      toast(t("version.restored", { when: versionTime(version.at, language) }), "success");
      onClose();
    } else if (restored === false) {
      toast(t("version.unreadable"), "error");
    }
  }

  async function confirmStartOver() {
    setAsking(false);
    if (await startOver()) {
      toast(t("version.startedOver"), "success");
      onClose();
    }
  }

  return (
    <Modal title={t("version.title")} width={DIALOG_WIDTH_PX} onClose={onClose}>
      <p className="versions-hint">{t("version.hint", { n: steps })}</p>
      {!following && (
        <div className="row">
          <Input
            value={name}
            onChange={setName}
            placeholder={t("version.namePlaceholder")}
            label={t("version.namePlaceholder")}
          />
          <Button icon="Save" onClick={() => void saveNamed()}>
            {t("version.saveNow")}
          </Button>
        </div>
      )}
      {versions === null ? (
        <p>…</p>
      ) : versions.length === 0 ? (
        <p>{t("version.none")}</p>
      ) : (
        <ul className="versions-list">
          {versions.map((version) => (
            <li key={version.id} className="row">
              <span className="versions-label">{version.label || t("version.manual")}</span>
              <span className="versions-time">{versionTime(version.at, language)}</span>
              <Button icon="RotateCcw" onClick={() => void restore(version)}>
                {t("version.restore")}
              </Button>
              {!following && (
                <Button
                  icon="Trash"
                  variant="ghost"
                  aria-label={t("version.delete")}
                  onClick={() => void deleteVersion(version.id).then(reload)}
                />
              )}
            </li>
          ))}
        </ul>
      )}
      <Button icon="LayoutTemplate" onClick={() => setAsking(true)}>
        {t("version.startOver")}
      </Button>
      {asking && (
        <ConfirmDialog
          question={t("version.startOverQuestion")}
          confirm={t("version.startOverYes")}
          confirmIcon="RotateCcw"
          onConfirm={() => void confirmStartOver()}
          onCancel={() => setAsking(false)}
        />
      )}
    </Modal>
  );
}
