import { useState } from "react";
import { request } from "@/bridge/bridge";
import { Button, Card, Field, Heading, Hint, Icon, Input } from "@/controls";
import { finishWizard } from "@/features/firstRun/progress";
import { useT } from "@/i18n";
import { currentPlatform, isPhone } from "@/platform/device";
import { useSettings } from "@/settings/store";
import { setPage, useNavigation } from "@/state/navigation";
import { useReply } from "@/state/useReply";
import type { Game } from "@/telemetry/games";
import { chosenPort, isIpv4, isPort } from "./addresses";
import { AddressInput } from "./AddressInput";
import { connectTo, detectGame } from "./connecting";
import { DisconnectButton, useIsRunning } from "./DisconnectButton";

function WhereToSend({ port }: { port: string }) {
  const t = useT();
  const addresses = useReply(() => request("local_addresses")).data;
  return addresses?.length ? (
    <Hint>{t("game.thisDevice", { ips: addresses.join(", "), port })}</Hint>
  ) : null;
}

/** A game that can only be read on its own Windows PC can still be followed from here. */
function BenchCard({ game }: { game: Game }) {
  const t = useT();
  function openEngineerPage() {
    if (useNavigation.getState().wizardOpen) {
      finishWizard();
    }
    setPage("engineer");
  }
  return (
    <Card className="conn-bench">
      <Heading>
        <Icon name="Smartphone" />
        {t("bench.title")}
      </Heading>
      <p>{t(isPhone() ? "bench.pcOnly" : "bench.pcOnlyDesktop", { game: game.name })}</p>
      <Hint>{t("bench.how")}</Hint>
      <Button icon="Laptop" onClick={openEngineerPage}>
        {t("bench.go")}
      </Button>
    </Card>
  );
}

/** The controls of every game but GT7. */
export function GameControls({ game }: { game: Game }) {
  const t = useT();
  const connected = useIsRunning("live");
  const { kind, configurable } = game.transport;
  const stored = useSettings((settings) => settings.gameConn);
  const [port, setPort] = useState(
    String(chosenPort(game.id, stored) ?? game.transport.port ?? ""),
  );
  const [address, setAddress] = useState(stored.acIp);
  const valid = (!configurable || isPort(port)) && (kind !== "udpRequest" || isIpv4(address));

  const connect = () => valid && connectTo(game, { address, port });

  return (
    <>
      {configurable && (
        <Field label={t("game.port")}>
          <Input
            className="mono"
            inputMode="numeric"
            value={port}
            invalid={!isPort(port)}
            onChange={(text) => setPort(text.replace(/\D/g, ""))}
            onEnter={connect}
          />
        </Field>
      )}
      {kind === "udpRequest" && (
        <Field label={t("game.pcIp")}>
          <AddressInput value={address} onChange={setAddress} onEnter={connect} />
        </Field>
      )}
      {kind === "udpListen" && <WhereToSend port={port} />}
      {kind === "sharedMemory" && currentPlatform() !== "windows" && <BenchCard game={game} />}
      <div className="row">
        {connected ? (
          <DisconnectButton />
        ) : (
          <>
            <Button
              icon="PlugZap"
              variant="primary"
              disabled={!valid}
              tip={t("conn.connectTip")}
              onClick={connect}
            >
              {t("conn.connect")}
            </Button>
            <Button icon="Radar" tip={t("game.detect.help")} onClick={detectGame}>
              {t("game.detect")}
            </Button>
          </>
        )}
      </div>
    </>
  );
}
