/** How far the user is through their first run. */
import { setSettings } from "@/settings/store";
import { useNavigation } from "@/state/navigation";

export const TOUR_VERSION = 1;

export function finishWizard(): void {
  setSettings({ wizardDone: true });
  useNavigation.setState({ wizardOpen: false });
}

export function showTourStep(tourStep: number): void {
  useNavigation.setState({ tourStep });
}

export function finishTour(): void {
  setSettings({ tourDone: TOUR_VERSION });
  useNavigation.setState({ tourStep: null });
}
