import { Hint, Page } from "@/controls";
import { useT } from "@/i18n";
import { useCurrentGame } from "@/state/live";
import { capabilitiesOf, fuelUnitOf } from "@/telemetry/games";
import { FuelCard } from "./FuelCard";
import { SetupCard } from "./SetupCard";
import { StrategyPlanner } from "./StrategyPlanner";
import "./ToolsPage.css";

export function ToolsPage() {
  const t = useT();
  const game = useCurrentGame();
  const family = capabilitiesOf(game.id).setup;
  const unit = fuelUnitOf(game.id);
  // Keyed by the game, so every form goes back to its defaults when the game changes.
  const fuelAndStrategy = (
    <div className="tools-column">
      <FuelCard key={`fuel-${game.id}`} unit={unit} />
      <StrategyPlanner key={`strategy-${game.id}`} unit={unit} game={game.id} />
    </div>
  );
  return (
    <Page title={t("tools.title")} actions={<span className="tools-game muted">{game.short}</span>}>
      {family === "none" ? (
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
      )}
    </Page>
  );
}
