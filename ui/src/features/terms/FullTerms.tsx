import { Heading, Hint } from "@/controls";
import { pick, useLanguage, useT } from "@/i18n";
import { TERMS, TERMS_DATE, TERMS_VERSION } from "./terms";
import "./FullTerms.css";

export function FullTerms() {
  const t = useT();
  const { title, introduction, sections } = pick(TERMS, useLanguage());
  return (
    <article className="terms-full stack" tabIndex={0} aria-label={title}>
      <p>{introduction}</p>
      {sections.map((section, index) => (
        <section key={section.title}>
          <Heading>{`${index + 1}. ${section.title}`}</Heading>
          {section.paragraphs.map((paragraph) => (
            <p key={paragraph}>{paragraph}</p>
          ))}
        </section>
      ))}
      <Hint>{t("terms.meta", { version: TERMS_VERSION, date: TERMS_DATE })}</Hint>
    </article>
  );
}
