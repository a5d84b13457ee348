import { Input } from "@/controls";
import { useT } from "@/i18n";
import { isIpv4 } from "./addresses";

interface AddressInputProps {
  value: string;
  onChange(address: string): void;
  onEnter(): void;
}

export function AddressInput(props: AddressInputProps) {
  const t = useT();
  const invalid = props.value !== "" && !isIpv4(props.value);
  return (
    <Input
      className="mono"
      spellCheck={false}
      placeholder={t("conn.ipPlaceholder")}
      invalid={invalid}
      {...props}
    />
  );
}
