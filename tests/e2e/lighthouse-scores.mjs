// Reads a Lighthouse JSON report: prints each category's score and, for a category below
// its bar, the audits that cost it points. Exits 0 when every category reaches its bar, 1
// otherwise. Performance is not among them: it depends on the machine's load, and
// bench/lighthouse_performance.py prints it.
//
// Usage: node lighthouse-scores.mjs REPORT.json
import { readFileSync } from 'node:fs';

const bars = { accessibility: 1, 'best-practices': 1, seo: 1 };
const report = JSON.parse(readFileSync(process.argv[2], 'utf8'));
const low = [];
for (const [id, bar] of Object.entries(bars)) {
    const category = report.categories[id];
    const score = category?.score ?? 0;
    const ok = score >= bar;
    console.log(`${report.finalDisplayedUrl} ${id}: ${score} (${ok ? 'ok' : `below ${bar}`})`);
    if (ok) {
        continue;
    }
    low.push(id);
    for (const ref of category?.auditRefs ?? []) {
        const audit = report.audits[ref.id];
        if (ref.weight > 0 && audit.score !== null && audit.score < 1) {
            console.log(`  ${ref.id}: ${audit.score} ${audit.displayValue ?? ''} ${audit.title}`);
        }
    }
}
process.exit(low.length === 0 ? 0 : 1);
