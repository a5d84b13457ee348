import { useState } from "react";
import { Button, Checkbox, DisclosureButton, Icon, Logo, Modal } from "@/controls";
import { SupportButton } from "@/features/support/SupportButton";
import { pick, useLanguage } from "@/i18n";
import { setSettings } from "@/settings/store";
import { FullTerms } from "./FullTerms";
import { TERMS, TERMS_VERSION } from "./terms";
import "./AcceptTermsDialog.css";

export function AcceptTermsDialog() {
  const { card } = pick(TERMS, useLanguage());
  const [agreed, setAgreed] = useState(false);
  const [showsFull, setShowsFull] = useState(false);

  const footer = (
    <>
      <div className="terms-agree">
        <Checkbox checked={agreed} onChange={setAgreed} label={card.agree} />
      </div>
      <SupportButton variant="ghost" />
      <Button
        variant="primary"
        icon="Flag"
        disabled={!agreed}
        onClick={() => setSettings({ termsAccepted: TERMS_VERSION })}
      >
        {card.accept}
      </Button>
    </>
  );

  return (
    <Modal title={card.title} width={560} closable={false} footer={footer}>
      <div className="terms-lead">
        <Logo variant="symbol" height={30} />
        <p>{card.lead}</p>
      </div>
      {card.points.map(({ icon, title, text }) => (
        <div key={icon} className="terms-point">
          <span>
            <Icon name={icon} size={18} />
          </span>
          <strong>{title}</strong>
          <p>{text}</p>
        </div>
      ))}
      <DisclosureButton
        label={showsFull ? card.hideFull : card.full}
        open={showsFull}
        onToggle={() => setShowsFull(!showsFull)}
      />
      {showsFull && <FullTerms />}
    </Modal>
  );
}
