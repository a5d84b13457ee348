import { Button, Hint, Modal } from "@/controls";
import { SupportButton } from "@/features/support/SupportButton";
import { pick, useLanguage, useT } from "@/i18n";
import { FullTerms } from "./FullTerms";
import { TERMS } from "./terms";

/** The terms, to read again. */
export function TermsDialog({ onClose }: { onClose(): void }) {
  const t = useT();
  const footer = (
    <>
      <Hint className="spacer">{t("terms.accepted")}</Hint>
      <SupportButton variant="ghost" />
      <Button onClick={onClose}>{t("common.close")}</Button>
    </>
  );
  return (
    <Modal title={pick(TERMS, useLanguage()).title} width={640} onClose={onClose} footer={footer}>
      <FullTerms />
    </Modal>
  );
}
