import { useT } from "@/i18n";
import { Button } from "./Button";
import type { IconName } from "./Icon";
import { Modal } from "./Modal";

interface ConfirmDialogProps {
  question: string;
  /** The text of the button that goes ahead, which is always marked as dangerous. */
  confirm: string;
  confirmIcon?: IconName;
  onConfirm(): void;
  onCancel(): void;
}

/** The one way a page asks before it throws work away. */
export function ConfirmDialog(props: ConfirmDialogProps) {
  const { question, confirm, confirmIcon, onConfirm, onCancel } = props;
  const t = useT();
  return (
    <Modal
      title={confirm}
      onClose={onCancel}
      footer={
        <>
          <Button onClick={onCancel}>{t("common.cancel")}</Button>
          <Button variant="danger" icon={confirmIcon} onClick={onConfirm}>
            {confirm}
          </Button>
        </>
      }
    >
      <p>{question}</p>
    </Modal>
  );
}
