import { Suspense } from "react";
import { TooltipLayer } from "@/controls";
import { EngineerMessageBanner } from "@/features/engineer/EngineerMessageBanner";
import { FirstRun } from "@/features/firstRun/FirstRun";
import { SplashScreen } from "@/features/firstRun/SplashScreen";
import { useMaintenance } from "@/features/maintenance/maintenance";
import { MaintenanceOverlay } from "@/features/maintenance/MaintenanceOverlay";
import { RestoreReportPanel } from "@/features/maintenance/RestoreReportPanel";
import { UpdatePrompt } from "@/features/updates/UpdatePrompt";
import { isModal, useUpdates } from "@/features/updates/updater";
import { ownPanePage } from "@/platform/paneMarker";
import { useNavigation } from "@/state/navigation";
import { PageBoundary } from "./PageBoundary";
import { PAGE_VIEWS } from "./pageViews";
import { PersistenceBanner } from "./PersistenceBanner";
import { useStartup } from "./startup";
import { ToastList } from "./ToastList";
import { TopBar } from "./TopBar";
import "./App.css";

function Workspace({ main, locked }: { main: boolean; locked: boolean }) {
  const page = useNavigation((navigation) => navigation.page);
  const View = PAGE_VIEWS[page];
  return (
    <div className={`app page-${page}`} inert={locked}>
      {page !== "dashboard" && <TopBar />}
      <RestoreReportPanel />
      <main className="app-body">
        <PageBoundary key={page} page={page}>
          <Suspense>
            <View />
          </Suspense>
        </PageBoundary>
      </main>
      <PersistenceBanner />
      {main && <EngineerMessageBanner />}
      <ToastList />
      <TooltipLayer />
      {main && <FirstRun />}
    </div>
  );
}

/** The root of the main window and of every pane. */
export function App() {
  const main = ownPanePage() === null;
  const ready = useStartup((startup) => startup.ready);
  const inMaintenance = useMaintenance((maintenance) => maintenance.active);
  const updating = useUpdates(({ snapshot }) => isModal(snapshot));
  return (
    <>
      {ready ? (
        <Workspace main={main} locked={inMaintenance || updating} />
      ) : (
        <div className="boot" />
      )}
      {main && <SplashScreen ready={ready} />}
      {inMaintenance && !updating && <MaintenanceOverlay />}
      {main && <UpdatePrompt />}
    </>
  );
}
