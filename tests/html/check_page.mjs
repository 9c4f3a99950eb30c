// Opens an HTML report of isomorfismo-cfg in a real, headless Chromium and
// uses it as a reader would: counts the table's rows, sorts by a column,
// filters, asks for a picture. Prints what it saw as one JSON object.
//
// usage: node check_page.mjs NODE_TOOLS_DIR PAGE.html COLUMN FILTER
//   NODE_TOOLS_DIR holds node_modules with playwright-core (tools/node);
//   Chromium is the one on the PATH, or $CHROMIUM.
import { createRequire } from 'node:module';
import { execFileSync } from 'node:child_process';
import path from 'node:path';

const [tools, page_file, column, filter] = process.argv.slice(2);
const { chromium } = createRequire(path.join(path.resolve(tools), 'package.json'))('playwright-core');
const executable = process.env.CHROMIUM ||
    execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'])
        .toString().trim();

const browser = await chromium.launch({
  executablePath: executable,
  args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync'],
});
const seen = { errors: [], requests: [] };
try {
  const page = await browser.newPage();
  page.on('console', (message) => { if (message.type() === 'error') seen.errors.push(message.text()); });
  page.on('pageerror', (error) => seen.errors.push(String(error)));
  // The page must need nothing but itself.
  await page.route('**/*', (route) => {
    const url = route.request().url();
    if (url.startsWith('file:')) return route.continue();
    seen.requests.push(url);
    return route.abort();
  });
  await page.goto('file://' + path.resolve(page_file));
  const names = async () => page.locator('#functions tbody tr:visible td:first-child').allTextContents();
  seen.rows = await page.locator('#functions tbody tr').count();
  seen.count = await page.textContent('#count');
  // Sorted by the column, twice clicked: largest first.
  const header = page.locator('#functions thead th', { hasText: new RegExp('^' + column + '$') });
  await header.click();
  seen.ascending = await names();
  await header.click();
  seen.descending = await names();
  seen.sort = await header.getAttribute('aria-sort');
  await page.fill('#filter', filter);
  seen.filtered = await names();
  seen.count_filtered = await page.textContent('#count');
  // The first row left, drawn on demand.
  await page.locator('#functions tbody tr:visible button').first().click();
  await page.waitForSelector('#picture svg', { timeout: 30000 });
  seen.title = await page.textContent('#details-title');
  seen.picture_nodes = await page.locator('#picture svg g.node').count();
  seen.picture_clusters = await page.locator('#picture svg g.cluster').count();
  seen.tree = await page.textContent('#tree');
} finally {
  await browser.close();
}
console.log(JSON.stringify(seen));
