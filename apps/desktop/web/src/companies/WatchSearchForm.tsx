import { useQuery, useQueryClient } from "@tanstack/react-query";
import { useState, type KeyboardEvent } from "react";
import { toast } from "sonner";
import { api } from "../lib/api";
import { attempt } from "../lib/attempt";
import { queryKeys, refreshKey } from "../lib/queryKeys";
import type { ProviderInfo } from "../lib/types";
import { Button } from "../ui/Button";
import { Field, TextInput } from "../ui/inputs";
import { AdzunaKeyForm } from "./AdzunaKeyForm";
import { CountrySelect } from "./CountrySelect";
import { INITIAL_COUNTRY, buildSearch, examplePlaceholders, sourceNote, withoutAt } from "./jobSearch";
import { SourcePills } from "./SourcePills";

const INITIAL_SOURCE = "remotive";

// Watches a search on one of the public job services: keywords, for some
// services a place, and for Adzuna a country and the user's own key.
export function WatchSearchForm({ onAdded }: { onAdded: () => void }) {
  const client = useQueryClient();
  const providers = useQuery({ queryKey: queryKeys.providers, queryFn: api.providers });
  const keys = useQuery({ queryKey: queryKeys.sourceKeys, queryFn: api.sourceKeyStatus });
  const [sourceId, setSourceId] = useState(INITIAL_SOURCE);
  const [keywords, setKeywords] = useState("");
  const [place, setPlace] = useState("");
  const [country, setCountry] = useState(INITIAL_COUNTRY);

  const sources = (providers.data ?? []).filter((provider) => provider.kind === "search");
  const source = sources.find((candidate) => candidate.id === sourceId);
  if (!source) return <SourcePills sources={sources} selected={sourceId} onSelect={setSourceId} />;

  const refreshKeys = () => void refreshKey(client, queryKeys.sourceKeys);
  const isAdzuna = source.needs_key === "Adzuna";
  const needsKeyForm = isAdzuna && keys.data !== undefined && !keys.data.adzuna;

  const watch = async () => {
    const search = buildSearch({ source, keywords, place, country });
    if (!search) return;
    if (!(await attempt(() => api.addBoard(source.id, search.slug, search.name)))) return;
    toast.success(`Watching ${search.name}`);
    setKeywords("");
    setPlace("");
    onAdded();
  };

  const removeKey = async () => {
    if (!(await attempt(api.deleteAdzunaKey))) return;
    refreshKeys();
    toast("Adzuna key removed");
  };

  return (
    <div className="flex flex-col gap-4">
      <SourcePills sources={sources} selected={sourceId} onSelect={setSourceId} />
      <p className="text-callout text-ink-2">{sourceNote(source)}</p>
      {needsKeyForm ? (
        <AdzunaKeyForm onSaved={refreshKeys} />
      ) : (
        <SearchInputs
          source={source}
          keywords={keywords}
          place={place}
          country={country}
          onKeywords={setKeywords}
          onPlace={setPlace}
          onCountry={setCountry}
          onWatch={() => void watch()}
        />
      )}
      {isAdzuna && keys.data?.adzuna && (
        <button
          type="button"
          className="self-start text-caption text-ink-3 transition-colors hover:text-coral"
          onClick={() => void removeKey()}
        >
          Remove Adzuna key
        </button>
      )}
    </div>
  );
}

function SearchInputs({
  source,
  keywords,
  place,
  country,
  onKeywords,
  onPlace,
  onCountry,
  onWatch,
}: {
  source: ProviderInfo;
  keywords: string;
  place: string;
  country: string;
  onKeywords: (text: string) => void;
  onPlace: (text: string) => void;
  onCountry: (code: string) => void;
  onWatch: () => void;
}) {
  const placeholders = examplePlaceholders(source.example);
  const adzuna = source.id === "adzuna";
  const submitOnEnter = (event: KeyboardEvent) => {
    if (event.key === "Enter") onWatch();
  };

  return (
    <div className="flex items-end gap-3">
      {adzuna && <CountrySelect value={country} onChange={onCountry} />}
      <Field label="Keywords" className="min-w-0 flex-1">
        <TextInput
          value={keywords}
          placeholder={placeholders.keywords}
          onChange={(event) => onKeywords(withoutAt(event.target.value))}
          onKeyDown={submitOnEnter}
        />
      </Field>
      {source.place && (
        <Field label="Place (optional)" className={`shrink-0 ${adzuna ? "w-[180px]" : "w-[200px]"}`}>
          <TextInput
            value={place}
            placeholder={placeholders.place}
            onChange={(event) => onPlace(withoutAt(event.target.value))}
            onKeyDown={submitOnEnter}
          />
        </Field>
      )}
      <Button className="shrink-0" disabled={keywords.trim() === ""} onClick={onWatch}>
        Watch
      </Button>
    </div>
  );
}
