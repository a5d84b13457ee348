import { useState } from "react";
import { Hint, Page, Segmented } from "@/controls";
import { useT } from "@/i18n";
import { useCurrentGame } from "@/state/live";
import { capabilitiesOf, fuelUnitOf } from "@/telemetry/games";
import { FuelCard } from "./FuelCard";
import { SetupCard } from "./SetupCard";
import { SetupComparison } from "./SetupComparison";
import { SetupLibrary } from "./SetupLibrary";
import { StrategyPlanner } from "./StrategyPlanner";
import "./ToolsPage.css";

type Tab = "calculators" | "setups" | "comparison";

export function ToolsPage() {
  const t = useT();
  const [tab, setTab] = useState<Tab>("calculators");
  const game = useCurrentGame();
  const family = capabilitiesOf(game.id).setup;
  const unit = fuelUnitOf(game.id);
  // Keyed by the game, so every form goes back to its defaults when the game changes; the
  // strategy's is kept meanwhile, for the driver who looks something up elsewhere and comes back.
  const fuelAndStrategy = (
    <div className="tools-column">
      <FuelCard key={`fuel-${game.id}`} unit={unit} />
      <StrategyPlanner key={`strategy-${game.id}`} unit={unit} game={game.id} keepFor={game.id} />
    </div>
  );
  const calculators =
    family === "none" ? (
      <>
        <Hint>{t("tools.noSetupHere")}</Hint>
        {fuelAndStrategy}
      </>
    ) : (
      <div className="tools-columns">
        <div className="tools-column">
          <SetupCard key={`setup-${game.id}`} family={family} />
        </div>
        {fuelAndStrategy}
      </div>
    );
  return (
    <Page title={t("tools.title")} actions={<span className="tools-game muted">{game.short}</span>}>
      <Segmented<Tab>
        variant="tabs"
        value={tab}
        onChange={setTab}
        options={[
          {
            value: "calculators",
            label: t("setupLibrary.calculators"),
            tip: t("tools.tabTip.calculators"),
          },
          { value: "setups", label: t("setupLibrary.title"), tip: t("setupLibrary.tabTip") },
          { value: "comparison", label: t("setupCompare.title"), tip: t("setupCompare.tabTip") },
        ]}
      />
      {tab === "calculators" && calculators}
      {tab === "setups" && <SetupLibrary key={game.id} gameId={game.id} />}
      {tab === "comparison" && <SetupComparison key={game.id} gameId={game.id} />}
    </Page>
  );
}
