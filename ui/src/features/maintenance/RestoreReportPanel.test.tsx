// @vitest-environment jsdom
import { fireEvent, render, screen } from "@testing-library/react";
import { expect, test } from "vitest";
import { setSettings } from "@/settings/store";
import { RestoreReportPanel } from "./RestoreReportPanel";
import { ADDRESS_WARNING } from "./restoreText";

const REPORT = {
  sessionsAdded: 2,
  lapsAdded: 30,
  referencesAdded: 0,
  eventsAdded: 0,
  filesAdded: 1,
  skipped: 0,
  warnings: [],
};

function showStored(report: object) {
  sessionStorage.setItem("corvane.restoreReport", JSON.stringify(report));
  return render(<RestoreReportPanel />).container;
}

test("the report translates the warnings it knows, and is forgotten once dismissed", () => {
  setSettings({ language: "pt-BR" });
  showStored({
    ...REPORT,
    warnings: [
      ADDRESS_WARNING,
      "Kept the local asset at a.b/c.png.",
      "Left the damaged document dashboard.json out of the safety backup and kept it at /d/backups/x-damaged/dashboard.json.",
      "The history is damaged, so settings.json was kept at /d/backups/pre-restore-x/settings.json rather than in a safety backup.",
      ADDRESS_WARNING,
      "Database data was merged, but settings.json could not be replaced; retry the restore to finish it: Read-only file system (os error 30)",
      "A restore was cut short before its data was merged; restore the backup again to finish it.",
      "The history was damaged, so it was built anew from the backup and the 41 rows of it that could still be read; 1 rows could not be read. The damaged file is kept at /d/gt7.db.damaged.",
      "Something new.",
    ],
  });
  expect(screen.getAllByRole("alert").map((warning) => warning.textContent)).toEqual([
    expect.stringContaining("endereços de conexão"),
    "O arquivo local em a.b/c.png foi mantido.",
    "dashboard.json estava danificado, então o backup de segurança o deixou de fora; o arquivo foi guardado em /d/backups/x-damaged/dashboard.json.",
    "O histórico está danificado, então não foi possível criar um backup de segurança; settings.json como estava foi guardado em /d/backups/pre-restore-x/settings.json.",
    "Os dados do banco foram mesclados, mas não foi possível substituir settings.json; repita a restauração para concluir: o disco só pode ser lido (erro 30 do sistema)",
    "Uma restauração foi interrompida antes de mesclar os dados; restaure o backup de novo para concluí-la.",
    "O histórico estava danificado, então foi refeito a partir do backup e das 41 linhas dele que ainda podiam ser lidas; 1 linha não pôde ser lida. O arquivo danificado foi guardado em /d/gt7.db.damaged.",
    "Something new.",
  ]);
  fireEvent.click(screen.getByRole("button"));
  expect(render(<RestoreReportPanel />).container.textContent).toBe("");
});

test("a damaged report is not shown", () => {
  expect(showStored({ ...REPORT, lapsAdded: -1 }).textContent).toBe("");
});
