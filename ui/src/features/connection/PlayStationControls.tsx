import { useState } from "react";
import { Button, Field, Select, TechnicalOnly } from "@/controls";
import { useT } from "@/i18n";
import { setSettings, useSettings } from "@/settings/store";
import type { Game } from "@/telemetry/games";
import { packetName } from "@/telemetry/wording";
import { isIpv4 } from "./addresses";
import { AddressInput } from "./AddressInput";
import { connectTo, findPlayStation, testPlayStation } from "./connecting";
import { DisconnectButton, useIsRunning } from "./DisconnectButton";

const PACKET_MODES = ["AUTO", "C", "TILDE", "B", "A"] as const;

function PacketModeField() {
  const t = useT();
  const mode = useSettings((settings) => settings.packetMode);
  const options = PACKET_MODES.map((value) => ({
    value,
    label: value === "AUTO" ? t("conn.mode.AUTO") : t("wizard.packet", { p: packetName(value) }),
  }));
  return (
    <Field label={t("conn.mode")} tip={t("conn.modeTip")}>
      <Select
        value={mode}
        options={options}
        onChange={(packetMode) => setSettings({ packetMode })}
      />
    </Field>
  );
}

export function PlayStationControls({ game }: { game: Game }) {
  const t = useT();
  const connected = useIsRunning("live");
  const [address, setAddress] = useState(() => useSettings.getState().psIp);
  const [testing, setTesting] = useState(false);
  const valid = isIpv4(address);

  const connect = () => valid && connectTo(game, { address });

  async function test() {
    setTesting(true);
    await testPlayStation(address);
    setTesting(false);
  }

  return (
    <>
      <Field label={t("conn.ip")} tip={t("conn.ipTip")}>
        <AddressInput value={address} onChange={setAddress} onEnter={connect} />
      </Field>
      <TechnicalOnly>
        <PacketModeField />
      </TechnicalOnly>
      <div className="row">
        {connected ? (
          <DisconnectButton />
        ) : (
          <>
            <Button
              icon="PlugZap"
              variant={valid ? "primary" : "default"}
              disabled={!valid}
              tip={t("conn.connectTip")}
              onClick={connect}
            >
              {t("conn.connect")}
            </Button>
            <Button
              icon="Radar"
              variant={valid ? "default" : "primary"}
              tip={t("conn.find.help")}
              onClick={findPlayStation}
            >
              {t("conn.find")}
            </Button>
          </>
        )}
        {(connected || valid) && (
          <Button
            icon="Activity"
            disabled={!valid || testing}
            tip={t("conn.testTip")}
            onClick={test}
          >
            {t(testing ? "conn.test.running" : "conn.test")}
          </Button>
        )}
      </div>
    </>
  );
}
