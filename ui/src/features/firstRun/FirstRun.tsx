import { useEffect } from "react";
import { AcceptTermsDialog } from "@/features/terms/AcceptTermsDialog";
import { TERMS_VERSION } from "@/features/terms/terms";
import { useSettings } from "@/settings/store";
import { useNavigation } from "@/state/navigation";
import { ConnectionWizard } from "./ConnectionWizard";
import { GuidedTour } from "./GuidedTour";
import { showTourStep, TOUR_VERSION } from "./progress";
import { WelcomeScreen } from "./WelcomeScreen";

/** Welcome, terms, wizard and tour, each while it is due. */
export function FirstRun() {
  const loaded = useSettings((settings) => settings.loaded);
  const wizardDone = useSettings((settings) => settings.wizardDone);
  const termsAccepted = useSettings((settings) => settings.termsAccepted >= TERMS_VERSION);
  const tourDone = useSettings((settings) => settings.tourDone >= TOUR_VERSION);
  const wizardOpen = useNavigation((navigation) => navigation.wizardOpen);
  const tourStep = useNavigation((navigation) => navigation.tourStep);

  const tourDue = wizardDone && !wizardOpen && termsAccepted && !tourDone && tourStep === null;
  useEffect(() => {
    if (tourDue) {
      showTourStep(0);
    }
  }, [tourDue]);

  // Settings that could not be read say nothing about whether this run is the first.
  if (loaded && !wizardDone && !wizardOpen) {
    return <WelcomeScreen />;
  }
  if (loaded && !termsAccepted) {
    return <AcceptTermsDialog />;
  }
  if (wizardOpen) {
    return <ConnectionWizard />;
  }
  return tourStep !== null && <GuidedTour stepIndex={tourStep} />;
}
