import { useState } from "react";
import { request } from "@/bridge/bridge";
import type { StoredSession } from "@/bridge/methods/sessions";
import { Banner, Button, Card, Field, Heading, Hint, Select } from "@/controls";
import { useT } from "@/i18n";
import { useFollowing } from "@/state/following";
import type { SavedSetup } from "@/bridge/methods/setups";
import { SetupParameterTable } from "./SetupParameterTable";
import { NotLoaded } from "./NotLoaded";
import { useSetupData } from "./useSetupData";

/** The library setups that a session may be declared to have used. */
export function compatibleSetups(setups: readonly SavedSetup[], session: StoredSession) {
  return setups.filter(
    (setup) =>
      setup.gameId === session.gameId &&
      setup.carKey === session.carKey &&
      (!setup.trackKey || setup.trackKey === session.trackKey),
  );
}

/** Whether the session is no longer what the declared copy was made for. */
export function contextChanged(copy: SavedSetup, session: StoredSession): boolean {
  return (
    copy.gameId !== session.gameId ||
    copy.carKey !== session.carKey ||
    (Boolean(copy.trackKey) && copy.trackKey !== session.trackKey)
  );
}

/** Which library setup the driver used in one session: a copy of it is kept with the session. */
export function SessionSetupPanel({ sessionId }: { sessionId: string }) {
  const t = useT();
  const readOnly = useFollowing((following) => following.following);
  const driverName = useFollowing((following) => following.driverName);
  const loaded = useSetupData(sessionId, [readOnly, driverName]);
  const [picked, setPicked] = useState("");

  if (!loaded.data) {
    return (
      <NotLoaded
        failed={loaded.loadFailed}
        text={t("setupLibrary.loadError")}
        retry={loaded.reload}
      />
    );
  }
  const { setups, declared } = loaded.data;
  const session = loaded.data.session ?? undefined;
  const own = session && !session.driver && session.source === "live";
  const canDeclare = !readOnly && own && Boolean(session.gameId) && Boolean(session.carKey);
  const compatible = session && canDeclare ? compatibleSetups(setups, session) : [];
  const choice = compatible.find((setup) => setup.id === picked);

  function assign(setupId: string | null) {
    void loaded.write(
      () => request("setup_assign", { sessionId, setupId }),
      () => setPicked(""),
    );
  }

  return (
    <Card className="session-setup">
      <Heading>{t("setupLibrary.panelTitle")}</Heading>
      <Hint>{t("setupLibrary.declarationHint")}</Hint>
      {declared ? (
        <>
          <strong>{declared.setup.name}</strong>
          {declared.setup.notes && <p className="setup-notes">{declared.setup.notes}</p>}
          {session && contextChanged(declared.setup, session) && (
            <Banner tone="warn">{t("setupLibrary.contextChanged")}</Banner>
          )}
          <SetupParameterTable parameters={declared.setup.parameters} />
        </>
      ) : (
        <Hint>{t("setupLibrary.unassigned")}</Hint>
      )}
      {readOnly && <Hint>{t("setupLibrary.readOnly")}</Hint>}
      {canDeclare && compatible.length === 0 && <Hint>{t("setupLibrary.createInTools")}</Hint>}
      {canDeclare && (
        <fieldset className="setup-form" disabled={loaded.busy}>
          {compatible.length > 0 && (
            <div className="row">
              <Field label={t("setupLibrary.compatible")}>
                <Select
                  value={choice ? picked : ""}
                  options={[
                    { value: "", label: t("setupLibrary.chooseSetup") },
                    ...compatible.map((setup) => ({ value: setup.id, label: setup.name })),
                  ]}
                  onChange={(id: string) => setPicked(id)}
                />
              </Field>
              <Button
                variant="primary"
                disabled={!choice}
                onClick={() => {
                  if (choice && (!declared || confirm(t("setupLibrary.replaceConfirm")))) {
                    assign(choice.id);
                  }
                }}
              >
                {t("setupLibrary.assign")}
              </Button>
            </div>
          )}
          {declared && (
            <div className="row">
              <Button
                variant="ghost"
                onClick={() => confirm(t("setupLibrary.unlinkConfirm")) && assign(null)}
              >
                {t("setupLibrary.unlink")}
              </Button>
            </div>
          )}
        </fieldset>
      )}
      {loaded.writeFailed && <Banner tone="err">{t("setupLibrary.writeError")}</Banner>}
    </Card>
  );
}
