<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context>
    <name>AlertsSection</name>
    <message>
        <source>Alerts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notify me of large moves</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A broker&apos;s day change of at least</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A position&apos;s day change of at least</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send a test notification</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>At most one alert for a broker or a position per trading day, and one more only if the move grows by another full threshold; none while figures are not current or markets are closed. An expired Fidelity session or a rejected Public secret is always announced.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AppStateModel</name>
    <message>
        <source>Show figures</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide all figures</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide amounts</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AppUpdateDownload</name>
    <message>
        <source>Could not create a temporary file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not write the download.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not create the folder for the download.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not store the download.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file “Info.plist” couldn’t be opened.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The data couldn’t be read because it isn’t in the correct format.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AppUpdateError</name>
    <message>
        <source>The download from %1 was not a Holdara app.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AppUpdateStatus</name>
    <message>
        <source>Version %1 is available.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not checked yet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checking for updates…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You&apos;re on the latest version.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AtomicFile</name>
    <message>
        <source>Could not write %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not replace %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not create the folder %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not create the folder %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BlockingWait</name>
    <message>
        <source>The operation timed out.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BrokerKind</name>
    <message>
        <source>Public</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fidelity</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BrokerPresentation</name>
    <message>
        <source>Updated %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n positions</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Open Holdara to finish setup.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BrokerStatusCard</name>
    <message>
        <source>Sign in…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign in to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Day change</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Day change percent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open settings</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CapturedPage</name>
    <message>
        <source>The captured page cannot be read: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a captured response</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 needs the text %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%2 in %1 is not a text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is not a JSON object</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the page needs the boolean &quot;hasPassword&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the page needs the array &quot;captured&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an entry of &quot;captured&quot; is not an object</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is not JSON (%1)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ClearSecretsDialog</name>
    <message>
        <source>Remove the Public API secret and Fidelity cookies from the keyring?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear all secrets</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Cli</name>
    <message>
        <source>Could not read %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not read the API secret from standard input.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No API secret on standard input.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no quote</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refresh failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste the Public API secret, then press Enter: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The API secret on standard input is not UTF-8 text; nothing was stored.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No API secret on standard input; nothing was stored.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Public API secret stored. Run `holdara-cli refresh public` to fetch the holdings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Removed the Public API secret, its cached token and the Fidelity session.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>usage:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>updated %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total %1  Day %2 (%3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cash %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Holding</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quantity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>weekend</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 closed (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 %2 – %3 %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (early close)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>market-hours: unknown option %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>market-hours: one date only, not also %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>market-hours: %1 is not a valid date (YYYY-MM-DD)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage: holdara-cli COMMAND [ARGUMENT]...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reads, refreshes and stores Holdara&apos;s brokerage holdings from a terminal, as the application does.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Commands:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Health %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>values as of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>next try %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 needs a value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--format is csv or json, not %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 takes a day as YYYY-MM-DD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unexpected argument %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ColumnSortButton</name>
    <message>
        <source>Sorted ascending</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sorted descending</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DesktopPanelWindow</name>
    <message>
        <source>Fidelity Positions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Public Positions</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DesktopWidget</name>
    <message>
        <source>Remove widget</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add widget…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DisplaySection</name>
    <message>
        <source>Display</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Panel font size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drag a panel corner to resize. Panels sit with normal windows, not on top of other apps. Close with the × in the panel.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Privacy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show figures</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide amounts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide all figures</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hides figures in the tray, the drop-down, the panels, the widgets and the desktop&apos;s search while you share your screen. The eye in the drop-down switches it too.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DisplaySettings</name>
    <message>
        <source>Small</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Large</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extra large</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DropDownView</name>
    <message>
        <source>Holdara</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refreshing…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refreshing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DropDownWindow</name>
    <message>
        <source>Holdara status</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Failure</name>
    <message>
        <source>Unknown error.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FidelityCaptureParser</name>
    <message numerus="yes">
        <source>Signed in, but no positions were found (%n captured responses). Stay on Portfolio/Positions, then save session again.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FidelityCleanup</name>
    <message>
        <source>Ignored invalid Fidelity rows (account IDs were parsed as holdings). Refresh Fidelity.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FidelitySection</name>
    <message>
        <source>Fidelity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fidelity has no official retail API. Sign in on their site in the in-app browser. Cookies stay in keyring; this app never stores your password.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Fidelity session…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign in to Fidelity…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign out</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FidelitySession</name>
    <message>
        <source>Fidelity needs a graphical session: its web session runs in the holdara-webview helper, which needs a display (DISPLAY or WAYLAND_DISPLAY).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fidelity needs the web session helper holdara-webview, which was not found at %1. Install it, or set HOLDARA_WEBVIEW to its path.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fidelity is not available here.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FidelitySignIn</name>
    <message>
        <source>Fidelity Sign In</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fidelity session</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You&apos;re already signed in. Positions should appear here — click Save session to store cookies again. Your password is not stored.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign in to Fidelity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Log in as usual, including 2FA. Wait until Portfolio or Positions is visible, then click Save session. Your password is not stored.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save session &amp; load positions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saving…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign in on the page first, then save.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FigureLabel</name>
    <message>
        <source>%1, hidden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HelperWebView</name>
    <message>
        <source>The web session helper could not be started (%1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>The web session&apos;s answer was larger than %n MB.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>The web session helper did not answer in time.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HoldingsExport</name>
    <message>
        <source>Export failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export holdings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSV (*.csv)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JSON (*.json)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KeyringError</name>
    <message>
        <source>Keyring error %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not encode the keyring value.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LaunchAtLogin</name>
    <message>
        <source>Could not create the autostart folder %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not remove %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Holdara</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NetworkError</name>
    <message numerus="yes">
        <source>%n MB</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n KB</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>The request timed out.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The answer from %1 was larger than %2 and was not read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 redirected the request elsewhere; it was not followed.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NoticeTexts</name>
    <message>
        <source>Fidelity session expired</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign in again to keep your Fidelity holdings up to date.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign in…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 rejected the API secret</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste a new secret in Holdara&apos;s settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open settings…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total value %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Held at %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n holdings at %1 moved today</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Holdara test notification</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alerts on large moves will look like this.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 down %2 today</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 up %2 today</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 · %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 moved past your alert threshold today</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PanelCloseButton</name>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PanelGroupHeading</name>
    <message>
        <source>Account day change</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PanelPositionRow</name>
    <message>
        <source>Quantity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Day change</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PanelToggle</name>
    <message>
        <source>Show widget</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show %1 widget</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PortfolioPanelView</name>
    <message>
        <source>Symbol</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Qty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chg</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign in…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign in to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Day change</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Day change percent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scroll %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PortfolioSnapshot</name>
    <message>
        <source>Add your %1 API secret in Holdara</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign in to Fidelity in Holdara</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PublicAccountName</name>
    <message>
        <source>Bonds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>High yield</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Treasury</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Traditional IRA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Roth IRA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Managed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brokerage · Margin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brokerage</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PublicClient</name>
    <message>
        <source>Token response missing accessToken: [%1]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The data couldn&apos;t be read because it isn&apos;t in the correct format.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unexpected JSON root</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Public positions yet</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PublicClientError</name>
    <message>
        <source>%1 rejected the API secret.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 HTTP %2: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No %1 accounts on this API key.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 listed an account whose identifier cannot be used in a request.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PublicSection</name>
    <message>
        <source>API secret stored in keyring</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove Public secret</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste Individual API secret</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Generate this in Public → Settings. It is never written to disk or git.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save secret to keyring</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Open the settings window.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refresh both brokers now.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Holdara</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fidelity Sign In</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show figures (off), hide amounts (amounts) or every figure (all), or switch between off and the last level used (toggle).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>level</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Started at login: wait for the panel&apos;s tray before opening a window.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RefreshSection</name>
    <message>
        <source>Refresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update widgets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset to default</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refreshing…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refresh now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The shared folder is unavailable, so widgets cannot read holdings. Check that %1 can be created.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only while markets are open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default is hourly. Only while markets are open: during the US market&apos;s session, once after its close, and at start or wake. Use Show widget under each broker to open or hide that desktop panel.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RefreshSettings</name>
    <message>
        <source>15 minutes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>30 minutes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 hour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2 hours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>4 hours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every 15 minutes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every 30 minutes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every hour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every 2 hours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every 4 hours</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SearchProgram</name>
    <message>
        <source>Answers the desktop&apos;s search with the stored holdings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit after this many seconds without a call.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SearchResults</name>
    <message numerus="yes">
        <source>%1, %n accounts</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SettingsView</name>
    <message>
        <source>Last updated: never</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last updated %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scroll settings</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SnapshotBounds</name>
    <message>
        <source>Showing the %1 largest of %2 positions.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SnapshotJson</name>
    <message>
        <source>Cannot write a non-finite number for &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Missing or mistyped &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The snapshot is not valid JSON.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bad date %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SnapshotStoreError</name>
    <message>
        <source>The shared folder is unavailable, so widgets cannot read holdings. Check that %1 can be created.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SnapshotSummaryView</name>
    <message>
        <source>Total and day change</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>value hidden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>day change hidden</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StartupSection</name>
    <message>
        <source>Startup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Holdara at login</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keeps the tray app and desktop panels running after you restart.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StatusSection</name>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear all secrets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export holdings…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ThresholdPicker</name>
    <message>
        <source>%1, in percent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TrayController</name>
    <message>
        <source>Refresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Holdara</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export holdings…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fidelity needs a sign-in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Public needs its API secret</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refresh failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update available</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TrendTexts</name>
    <message numerus="yes">
        <source>Unchanged over %n days</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Up over %n days</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Down over %n days</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Up %1 over %n days</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Down %1 over %n days</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>URLError</name>
    <message>
        <source>The server returned a bad response.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UpdateManifest</name>
    <message>
        <source>The data couldn&apos;t be read because it isn&apos;t in the correct format.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UpdatesSection</name>
    <message>
        <source>Updates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This copy is %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checking…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go to download page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The app cannot replace itself. Download the new version from %1 and install it.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ValueChart</name>
    <message>
        <source>Value history</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Value · %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change over %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change over %1, percent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Highest</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lowest</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not enough history yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>value hidden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1W</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 week</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1M</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 month</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3M</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3 months</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1Y</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 year</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>all time</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WebView</name>
    <message>
        <source>The web session helper stopped unexpectedly.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WidgetCatalog</name>
    <message>
        <source>Fidelity Positions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Holdings from your Fidelity accounts.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Public Positions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Holdings from your %1 accounts.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WidgetFamily</name>
    <message>
        <source>Large</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Medium</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WidgetGallery</name>
    <message>
        <source>Holdara Widgets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add %1, %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scroll widgets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sample of %1, %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WidgetsCommand</name>
    <message>
        <source>Unexpected argument: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--family, --out, --scale and --placeholder go with --render</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--gallery and --render exclude each other</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown widget kind: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--family must be medium or large</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--out FILE.png is required</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--scale must be a number from %1 to %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WidgetsProgram</name>
    <message>
        <source>Holdara Widgets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot draw the widget: its views did not load.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot write %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>holdara::views</name>
    <message>
        <source>%1 · as of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Out of date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Offline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rate-limited by %1 · retrying at %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rate-limited by %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 session expired</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 rejected the API secret</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1&apos;s page changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refresh failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>as of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 · %2 today</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (%2) today · %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>shares hidden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 share</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 shares</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>day change hidden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>up %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>down %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unchanged</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>value hidden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, amount hidden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>amount hidden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total value over %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: not enough history yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 – %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, unchanged</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Shows your brokerage holdings at Fidelity and Public in the tray, in desktop panels and in desktop widgets. A second launch hands its request to the running one.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>holdara: --privacy takes off, amounts, all or toggle</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
