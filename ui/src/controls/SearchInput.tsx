import { useT } from "@/i18n";
import { Icon } from "./Icon";
import { IconButton } from "./IconButton";
import { Input } from "./Input";
import "./SearchInput.css";

interface SearchInputProps {
  value: string;
  onChange(query: string): void;
  placeholder: string;
  label?: string;
}

export function SearchInput({
  value,
  onChange,
  placeholder,
  label = placeholder,
}: SearchInputProps) {
  const t = useT();
  return (
    <div className="search-input">
      <Icon name="Search" size={14} />
      <Input role="searchbox" spellCheck={false} {...{ value, onChange, placeholder, label }} />
      {value && (
        <IconButton icon="X" size={14} label={t("common.clear")} onClick={() => onChange("")} />
      )}
    </div>
  );
}
