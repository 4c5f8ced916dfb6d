/*
 * Gives names to the numbers exchanged with the payment library and offers small conversions
 * around them. Each family has the integer width its values need: information codes and PIN-pad
 * prompts are uint16_t, confirmation statuses uint32_t, results int16_t and the rest uint8_t. The
 * constants are inline constexpr, so every source that includes them shares one definition and can
 * use them as switch labels. The numbers are an external contract and may not be renumbered, while
 * the name functions turn them back into text.
 */
#pragma once
// The PayGo Web client library's numbers under its symbolic names: the
// information, operation, confirmation, result, data-capture, validation,
// entry-type and PIN-pad prompt codes; each family's name function (a code
// without a name is the family's prefix and the number), the currency
// index to and from ISO 4217, the split of "key=value" texts, and the
// exception of the PayGo Web units.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "payments/tef/TEFTipos.h"

namespace quarv::tef {

// Inherits the base constructors, so it is built with the same arguments. A handler for
// EREZoTEFErro catches it too, so a handler for this type must come first to tell it apart.
class EREZoTEFPayGoWeb : public EREZoTEFErro {
public:
    using EREZoTEFErro::EREZoTEFErro;
};
// ---- PWINFO ----
// Information codes: a parameter sent to the library or a value read from it.
inline constexpr uint16_t PWINFO_RET = 0;
inline constexpr uint16_t PWINFO_OPERATION = 2;
inline constexpr uint16_t PWINFO_PPPPWD = 3;
inline constexpr uint16_t PWINFO_LOCALIP = 9;
inline constexpr uint16_t PWINFO_GATEWAY = 10;
inline constexpr uint16_t PWINFO_SUBNETMASK = 11;
inline constexpr uint16_t PWINFO_SSID = 12;
inline constexpr uint16_t PWINFO_POSID = 17;
inline constexpr uint16_t PWINFO_AUTNAME = 21;
inline constexpr uint16_t PWINFO_AUTVER = 22;
inline constexpr uint16_t PWINFO_AUTDEV = 23;
inline constexpr uint16_t PWINFO_DESTTCPIP = 27;
inline constexpr uint16_t PWINFO_MERCHCNPJCPF = 28;
inline constexpr uint16_t PWINFO_AUTCAP = 36;
inline constexpr uint16_t PWINFO_TOTAMNT = 37;
// Takes the ISO 4217 number, not the component's index: the real is index 0 but must go out as
// 986, which is what MoedaParaISO4217 is for.
inline constexpr uint16_t PWINFO_CURRENCY = 38;
// Says how many decimal places the amounts carry. With exponent 2, an amount text of "1050" means
// 10.50; with 0 it would mean 1050 whole units.
inline constexpr uint16_t PWINFO_CURREXP = 39;
inline constexpr uint16_t PWINFO_FISCALREF = 40;
inline constexpr uint16_t PWINFO_CARDTYPE = 41;
inline constexpr uint16_t PWINFO_PRODUCTNAME = 42;
inline constexpr uint16_t PWINFO_DATETIME = 49;
// One of the five values that identify a transaction when it is confirmed or reversed.
// FinalizarTransacao wants them as 50, 68, 69, 54, 53, which is not their numeric order.
inline constexpr uint16_t PWINFO_REQNUM = 50;
inline constexpr uint16_t PWINFO_AUTHSYST = 53;
inline constexpr uint16_t PWINFO_VIRTMERCH = 54;
inline constexpr uint16_t PWINFO_AUTMERCHID = 56;
inline constexpr uint16_t PWINFO_PHONEFULLNO = 58;
inline constexpr uint16_t PWINFO_FINTYPE = 59;
inline constexpr uint16_t PWINFO_INSTALLMENTS = 60;
inline constexpr uint16_t PWINFO_INSTALLMDATE = 61;
inline constexpr uint16_t PWINFO_PRODUCTID = 62;
inline constexpr uint16_t PWINFO_RESULTMSG = 66;
// Tells whether the finished transaction still waits for a confirmation. Such a transaction stays
// open until one of the PWCNF statuses is sent for it.
inline constexpr uint16_t PWINFO_CNFREQ = 67;
inline constexpr uint16_t PWINFO_AUTLOCREF = 68;
inline constexpr uint16_t PWINFO_AUTEXTREF = 69;
inline constexpr uint16_t PWINFO_AUTHCODE = 70;
inline constexpr uint16_t PWINFO_AUTRESPCODE = 71;
inline constexpr uint16_t PWINFO_AUTDATETIME = 72;
inline constexpr uint16_t PWINFO_DISCOUNTAMT = 73;
inline constexpr uint16_t PWINFO_CASHBACKAMT = 74;
inline constexpr uint16_t PWINFO_CARDNAME = 75;
inline constexpr uint16_t PWINFO_ONOFF = 76;
inline constexpr uint16_t PWINFO_BOARDINGTAX = 77;
inline constexpr uint16_t PWINFO_TIPAMOUNT = 78;
inline constexpr uint16_t PWINFO_INSTALLM1AMT = 79;
inline constexpr uint16_t PWINFO_INSTALLMAMNT = 80;
// Codes 82 to 85 are four separate receipt texts: the full one, the merchant's copy, the
// cardholder's copy and the cardholder's short copy. A text that is not available has to be
// replaced by another of the four, not by a neighbouring code.
inline constexpr uint16_t PWINFO_RCPTFULL = 82;
inline constexpr uint16_t PWINFO_RCPTMERCH = 83;
inline constexpr uint16_t PWINFO_RCPTCHOLDER = 84;
inline constexpr uint16_t PWINFO_RCPTCHSHORT = 85;
// The codes about an original transaction are not contiguous: 87, 88, 96, 98, 114, 115, 120, 254
// and 48909. Date and time have codes of their own (87 and 115) beside the combined 48909, so a
// range test cannot pick out the group.
inline constexpr uint16_t PWINFO_TRNORIGDATE = 87;
inline constexpr uint16_t PWINFO_TRNORIGNSU = 88;
inline constexpr uint16_t PWINFO_SALDOVOUCHER = 89;
inline constexpr uint16_t PWINFO_TRNORIGAMNT = 96;
inline constexpr uint16_t PWINFO_TRNORIGAUTH = 98;
inline constexpr uint16_t PWINFO_LANGUAGE = 108;
inline constexpr uint16_t PWINFO_PROCESSMSG = 111;
inline constexpr uint16_t PWINFO_TRNORIGREQNUM = 114;
inline constexpr uint16_t PWINFO_TRNORIGTIME = 115;
inline constexpr uint16_t PWINFO_CNCDSPMSG = 116;
inline constexpr uint16_t PWINFO_CNCPPMSG = 117;
inline constexpr uint16_t PWINFO_TRNORIGLOCREF = 120;
inline constexpr uint16_t PWINFO_AUTHSYSTEXTENDED = 135;
inline constexpr uint16_t PWINFO_CARDENTMODE = 192;
inline constexpr uint16_t PWINFO_CARDFULLPAN = 193;
inline constexpr uint16_t PWINFO_CARDEXPDATE = 194;
inline constexpr uint16_t PWINFO_CARDNAMESTD = 196;
inline constexpr uint16_t PWINFO_PRODNAMEDESC = 197;
inline constexpr uint16_t PWINFO_CARDPARCPAN = 200;
inline constexpr uint16_t PWINFO_CHOLDVERIF = 207;
inline constexpr uint16_t PWINFO_EMVRESPCODE = 214;
inline constexpr uint16_t PWINFO_AID = 216;
inline constexpr uint16_t PWINFO_BARCODENTMODE = 233;
inline constexpr uint16_t PWINFO_BARCODE = 234;
inline constexpr uint16_t PWINFO_MERCHADDDATA1 = 240;
inline constexpr uint16_t PWINFO_MERCHADDDATA2 = 241;
inline constexpr uint16_t PWINFO_MERCHADDDATA3 = 242;
inline constexpr uint16_t PWINFO_MERCHADDDATA4 = 243;
inline constexpr uint16_t PWINFO_RCPTPRN = 244;
inline constexpr uint16_t PWINFO_AUTHMNGTUSER = 245;
inline constexpr uint16_t PWINFO_AUTHTECHUSER = 246;
inline constexpr uint16_t PWINFO_MERCHNAMERCPT = 250;
inline constexpr uint16_t PWINFO_PRODESTABRCPT = 251;
inline constexpr uint16_t PWINFO_PRODCLIRCPT = 252;
inline constexpr uint16_t PWINFO_EMVCRYPTTYPE = 253;
// Distinct from PWINFO_TRNORIGAUTH (98) in spite of the similar name. It is also the last code
// that fits in a byte: the next ones need uint16_t, and 7990 cut to eight bits would become 54,
// which is PWINFO_VIRTMERCH.
inline constexpr uint16_t PWINFO_TRNORIGAUTHCODE = 254;
inline constexpr uint16_t PWINFO_PAYMNTTYPE = 7969;
inline constexpr uint16_t PWINFO_GRAPHICRCPHEADER = 7990;
inline constexpr uint16_t PWINFO_GRAPHICRCPFOOTER = 7991;
inline constexpr uint16_t PWINFO_CHOLDERNAME = 7992;
inline constexpr uint16_t PWINFO_MERCHNAMEPDC = 7993;
inline constexpr uint16_t PWINFO_TRANSACDESCRIPT = 8000;
inline constexpr uint16_t PWINFO_ARQC = 8001;
inline constexpr uint16_t PWINFO_DEFAULTCARDPARCPAN = 8002;
inline constexpr uint16_t PWINFO_SOFTDESCRIPTOR = 8003;
inline constexpr uint16_t PWINFO_RCPTADDINFOESTABCLI = 8004;
inline constexpr uint16_t PWINFO_RCPTADDINFOCLI = 8005;
inline constexpr uint16_t PWINFO_RCPTADDINFOESTAB = 8006;
inline constexpr uint16_t PWINFO_SPLITPAYMENT = 8025;
inline constexpr uint16_t PWINFO_AUTHPOSQRCODE = 8055;
inline constexpr uint16_t PWINFO_WALLETUSERIDTYPE = 8065;
inline constexpr uint16_t PWINFO_RCPTECVID = 8081;
inline constexpr uint16_t PWINFO_USINGPINPAD = 32513;
inline constexpr uint16_t PWINFO_PPCOMMPORT = 32514;
// Carries the time of the next idle call, the kind of value ProcessarTempoOcioso accepts as text
// in the form "YYMMDDhhnnss".
inline constexpr uint16_t PWINFO_IDLEPROCTIME = 32516;
// Codes 32517 to 32521 describe a pending transaction and mirror 53, 54, 50, 68 and 69, which
// describe the current one. Mixing the two sets would confirm or reverse the wrong transaction.
inline constexpr uint16_t PWINFO_PNDAUTHSYST = 32517;
inline constexpr uint16_t PWINFO_PNDVIRTMERCH = 32518;
inline constexpr uint16_t PWINFO_PNDREQNUM = 32519;
inline constexpr uint16_t PWINFO_PNDAUTLOCREF = 32520;
inline constexpr uint16_t PWINFO_PNDAUTEXTREF = 32521;
inline constexpr uint16_t PWINFO_LOCALINFO1 = 32522;
inline constexpr uint16_t PWINFO_SERVERPND = 32523;
inline constexpr uint16_t PWINFO_PPINFO = 32533;
inline constexpr uint16_t PWINFO_RESULTID = 32534;
inline constexpr uint16_t PWINFO_DSPCHECKOUT1 = 32535;
inline constexpr uint16_t PWINFO_DSPCHECKOUT2 = 32536;
inline constexpr uint16_t PWINFO_DSPCHECKOUT3 = 32537;
inline constexpr uint16_t PWINFO_DSPCHECKOUT4 = 32538;
inline constexpr uint16_t PWINFO_DSPCHECKOUT5 = 32539;
inline constexpr uint16_t PWINFO_CTLSCAPTURE = 32540;
inline constexpr uint16_t PWINFO_CHOLDERGRARCP = 32541;
inline constexpr uint16_t PWINFO_MERCHGRARCP = 32542;
inline constexpr uint16_t PWINFO_AUTADDRESS = 32543;
inline constexpr uint16_t PWINFO_APN = 32544;
inline constexpr uint16_t PWINFO_LIBVERSION = 32545;
inline constexpr uint16_t PWINFO_TSTKEYTYPE = 32560;
// Six consecutive key codes, three for the PIN and then three for data. Each has its matching name
// code exactly 15 higher, in the same order: 32562 pairs with 32577, and 32567 with 32582.
inline constexpr uint16_t PWINFO_TKPINDUKPT3DES = 32562;
inline constexpr uint16_t PWINFO_TKPINMK3DES = 32563;
inline constexpr uint16_t PWINFO_TKPINMKDES = 32564;
inline constexpr uint16_t PWINFO_TKDADOSDUKPT3DES = 32565;
inline constexpr uint16_t PWINFO_TKDADOSMK3DES = 32566;
inline constexpr uint16_t PWINFO_TKDADOSMKDES = 32567;
inline constexpr uint16_t PWINFO_DSPTESTKEY = 32568;
inline constexpr uint16_t PWINFO_GETKSNPIN = 32569;
// The numbering jumps from 32569 to 32576, so the codes between have no name here and a loop over
// the range would meet them.
inline constexpr uint16_t PWINFO_GETKSNDATA = 32576;
inline constexpr uint16_t PWINFO_PINDUKPT3DESNAME = 32577;
inline constexpr uint16_t PWINFO_PINMK3DESNAME = 32578;
inline constexpr uint16_t PWINFO_PINMKDESNAME = 32579;
inline constexpr uint16_t PWINFO_DATADUKPT3DESNAME = 32580;
inline constexpr uint16_t PWINFO_DATAMK3DESNAME = 32581;
inline constexpr uint16_t PWINFO_DATAMKDESNAME = 32582;
inline constexpr uint16_t PWINFO_SERNUM = 32583;
inline constexpr uint16_t PWINFO_MACADDR = 32584;
inline constexpr uint16_t PWINFO_IMEI = 32585;
inline constexpr uint16_t PWINFO_IPADDRESS = 32586;
inline constexpr uint16_t PWINFO_SSID_IDX = 32587;
inline constexpr uint16_t PWINFO_DNSSERVER_P = 32588;
inline constexpr uint16_t PWINFO_DNSSERVER_S = 32589;
inline constexpr uint16_t PWINFO_OSVERSION = 32590;
inline constexpr uint16_t PWINFO_APPDOWNLOADVER = 32591;
inline constexpr uint16_t PWINFO_DSPQRPREF = 32592;
inline constexpr uint16_t PWINFO_SELFATT = 32593;
// From here on the codes exceed 32767 and no longer fit a signed 16-bit integer: 65500 held in an
// int16_t would read as -36. Keep them in uint16_t or something wider.
inline constexpr uint16_t PWINFO_GRAPHICRCP = 40722;
inline constexpr uint16_t PWINFO_OPERATIONORIG = 40727;
inline constexpr uint16_t PWINFO_DUEAMNT = 48902;
inline constexpr uint16_t PWINFO_READJUSTEDAMNT = 48905;
inline constexpr uint16_t PWINFO_TRNORIGDATETIME = 48909;
inline constexpr uint16_t PWINFO_DATETIMERCPT = 48910;
inline constexpr uint16_t PWINFO_UNIQUEID = 49040;
inline constexpr uint16_t PWINFO_CONFTRANSIDENT = 65500;
// Meant for logs. The parameter is 16 bits wide, so a wider number is cut before it is looked up
// and would come out under another code's name.
std::string PWINFOParaString(uint16_t codigo);

// ---- PWOPER ----
// Operations that start a transaction.
inline constexpr uint8_t PWOPER_NULL = 0;
inline constexpr uint8_t PWOPER_INSTALL = 1;
inline constexpr uint8_t PWOPER_PARAMUPD = 2;
inline constexpr uint8_t PWOPER_REPRINT = 16;
inline constexpr uint8_t PWOPER_RPTTRUNC = 17;
inline constexpr uint8_t PWOPER_RPTDETAIL = 18;
inline constexpr uint8_t PWOPER_REPRNTNTRANSACTION = 19;
inline constexpr uint8_t PWOPER_COMMTEST = 20;
inline constexpr uint8_t PWOPER_RPTSUMMARY = 21;
inline constexpr uint8_t PWOPER_TRANSACINQ = 22;
inline constexpr uint8_t PWOPER_ROUTINGINQ = 23;
// Not the same operation as PWOPER_OTHERADMIN (76), despite the similar name.
inline constexpr uint8_t PWOPER_ADMIN = 32;
inline constexpr uint8_t PWOPER_SALE = 33;
// Do not compute a void as the operation plus one. That holds for 33/34, 41/42, 48/49 and 50/51,
// but the void of PWOPER_CASHWDRWL (43) is 69, that of PWOPER_BILLPAYMENT (52) is 78 and that of
// PWOPER_CARDPAYMENT (65) is 68.
inline constexpr uint8_t PWOPER_SALEVOID = 34;
inline constexpr uint8_t PWOPER_PREPAID = 35;
inline constexpr uint8_t PWOPER_CHECKINQ = 36;
inline constexpr uint8_t PWOPER_RETBALINQ = 37;
inline constexpr uint8_t PWOPER_CRDBALINQ = 38;
inline constexpr uint8_t PWOPER_INITIALIZ = 39;
inline constexpr uint8_t PWOPER_SETTLEMNT = 40;
inline constexpr uint8_t PWOPER_PREAUTH = 41;
inline constexpr uint8_t PWOPER_PREAUTVOID = 42;
inline constexpr uint8_t PWOPER_CASHWDRWL = 43;
inline constexpr uint8_t PWOPER_LOCALMAINT = 44;
inline constexpr uint8_t PWOPER_FINANCINQ = 45;
inline constexpr uint8_t PWOPER_ADDRVERIF = 46;
inline constexpr uint8_t PWOPER_SALEPRE = 47;
inline constexpr uint8_t PWOPER_LOYCREDIT = 48;
inline constexpr uint8_t PWOPER_LOYCREDVOID = 49;
inline constexpr uint8_t PWOPER_LOYDEBIT = 50;
inline constexpr uint8_t PWOPER_LOYDEBVOID = 51;
inline constexpr uint8_t PWOPER_BILLPAYMENT = 52;
inline constexpr uint8_t PWOPER_DOCPAYMENTQ = 53;
inline constexpr uint8_t PWOPER_LOGON = 54;
inline constexpr uint8_t PWOPER_SRCHPREAUTH = 55;
inline constexpr uint8_t PWOPER_ADDPREAUTH = 56;
inline constexpr uint8_t PWOPER_VOID = 57;
inline constexpr uint8_t PWOPER_STATISTICS = 64;
inline constexpr uint8_t PWOPER_CARDPAYMENT = 65;
inline constexpr uint8_t PWOPER_CARDPAYMENTVOID = 68;
inline constexpr uint8_t PWOPER_CASHWDRWLVOID = 69;
inline constexpr uint8_t PWOPER_CARDUNLOCK = 70;
inline constexpr uint8_t PWOPER_UPDATEDCHIP = 72;
inline constexpr uint8_t PWOPER_RPTPROMOTIONAL = 73;
inline constexpr uint8_t PWOPER_SALESUMMARY = 74;
inline constexpr uint8_t PWOPER_STATISTICSAUTHORIZER = 75;
inline constexpr uint8_t PWOPER_OTHERADMIN = 76;
inline constexpr uint8_t PWOPER_BILLPAYMENTVOID = 78;
// Values from here to 254 need the unsigned type: in a signed byte 240 would turn into -16.
inline constexpr uint8_t PWOPER_TSTKEY = 240;
inline constexpr uint8_t PWOPER_EXPORTLOGS = 241;
inline constexpr uint8_t PWOPER_COMMONDATA = 250;
inline constexpr uint8_t PWOPER_SHOWPDC = 251;
inline constexpr uint8_t PWOPER_VERSION = 252;
inline constexpr uint8_t PWOPER_CONFIG = 253;
inline constexpr uint8_t PWOPER_MAINTENANCE = 254;
// An argument wider than a byte is narrowed without an error: 289, a confirmation status, would
// arrive as 33 and be named as a sale.
std::string PWOPERParaString(uint8_t codigo);

// ---- PWCNF ----
// Confirmation statuses of a finished transaction.
inline constexpr uint32_t PWCNF_CNF_AUTO = 289;
// This and PWCNF_CNF_AUTO are the two statuses that confirm; the PWCNF_REV ones undo the
// transaction, each for a different reason.
inline constexpr uint32_t PWCNF_CNF_MANU_AUT = 12833;
// Only 16 away from the manual confirmation (12833 against 12849), a single bit, though the effect
// is the opposite. Compare whole values and use the names, not typed numbers.
inline constexpr uint32_t PWCNF_REV_MANU_AUT = 12849;
// Statuses from here on need the full 32 bits. This one is 65536 + 12593, and the other six below
// also leave 12593 in their low 16 bits, so a uint16_t would make all seven reversals look alike.
inline constexpr uint32_t PWCNF_REV_PRN_AUT = 78129;
inline constexpr uint32_t PWCNF_REV_DISP_AUT = 143665;
inline constexpr uint32_t PWCNF_REV_COMM_AUT = 209201;
inline constexpr uint32_t PWCNF_REV_ABORT = 274737;
// The upper halves run 1, 2, 3, 4 and then 7, 8, 9, so the next status cannot be found by adding
// 65536: 274737 + 65536 has no name here.
inline constexpr uint32_t PWCNF_REV_OTHER_AUT = 471345;
inline constexpr uint32_t PWCNF_REV_PWR_AUT = 536881;
inline constexpr uint32_t PWCNF_REV_FISC_AUT = 602417;
// The parameter is uint32_t to match Status in FinalizarTransacao, so a status reaches the log
// uncut.
std::string PWCNFParaString(uint32_t codigo);

// ---- PWRET ----
// Results of a library call.
inline constexpr int16_t PWRET_FROMHOSTPENDTRN = -2599;
inline constexpr int16_t PWRET_FROMHOSTPOSAUTHERR = -2598;
inline constexpr int16_t PWRET_FROMHOSTUSRAUTHERR = -2597;
// The results in this first block, from -2599 to -2548, are separate from the one starting at
// -2499; no named value lies between -2548 and -2499.
inline constexpr int16_t PWRET_FROMHOST = -2596;
inline constexpr int16_t PWRET_TLVERR = -2595;
inline constexpr int16_t PWRET_SRVINVPARAM = -2594;
inline constexpr int16_t PWRET_REQPARAM = -2593;
inline constexpr int16_t PWRET_HOSTCONNUNK = -2592;
inline constexpr int16_t PWRET_INTERNALERR = -2591;
inline constexpr int16_t PWRET_BLOCKED = -2590;
inline constexpr int16_t PWRET_FROMHOSTTRNNFOUND = -2589;
inline constexpr int16_t PWRET_PARAMSFILEERR = -2588;
inline constexpr int16_t PWRET_NOCARDENTMODE = -2587;
inline constexpr int16_t PWRET_INVALIDVIRTMERCH = -2586;
inline constexpr int16_t PWRET_HOSTTIMEOUT = -2585;
inline constexpr int16_t PWRET_CONFIGREQUIRED = -2584;
inline constexpr int16_t PWRET_HOSTCONNERR = -2583;
inline constexpr int16_t PWRET_HOSTCONNLOST = -2582;
inline constexpr int16_t PWRET_FILEERR = -2581;
inline constexpr int16_t PWRET_PINPADERR = -2580;
inline constexpr int16_t PWRET_MAGSTRIPEERR = -2579;
inline constexpr int16_t PWRET_PPCRYPTERR = -2578;
inline constexpr int16_t PWRET_SSLCERTERR = -2577;
inline constexpr int16_t PWRET_SSLNCONN = -2576;
inline constexpr int16_t PWRET_GPRSATTACHFAILED = -2575;
inline constexpr int16_t PWRET_EMVDENIEDCARD = -2574;
inline constexpr int16_t PWRET_EMVDENIEDHOST = -2573;
inline constexpr int16_t PWRET_NOLINE = -2572;
inline constexpr int16_t PWRET_NOANSWER = -2571;
inline constexpr int16_t PWRET_SYNCERROR = -2570;
inline constexpr int16_t PWRET_CRCERR = -2569;
inline constexpr int16_t PWRET_DECOMPERR = -2568;
inline constexpr int16_t PWRET_PROTERR = -2567;
inline constexpr int16_t PWRET_NOSIM = -2566;
inline constexpr int16_t PWRET_SIMERROR = -2565;
inline constexpr int16_t PWRET_SIMBLOCKED = -2564;
inline constexpr int16_t PWRET_PPPNEGFAILED = -2563;
inline constexpr int16_t PWRET_WIFICONNERR = -2562;
inline constexpr int16_t PWRET_WIFINOTFOUND = -2561;
inline constexpr int16_t PWRET_COMPERR = -2560;
inline constexpr int16_t PWRET_INVALIDCPFCNPJ = -2559;
inline constexpr int16_t PWRET_APNERROR = -2558;
inline constexpr int16_t PWRET_WIFIAUTHERROR = -2557;
inline constexpr int16_t PWRET_QRCODEERR = -2556;
inline constexpr int16_t PWRET_QRCODENOTSUPPORTED = -2555;
inline constexpr int16_t PWRET_QRCODENOTFOUND = -2554;
inline constexpr int16_t PWRET_DEFAULT_COMM_ERROR = -2553;
inline constexpr int16_t PWRET_CTLSMAGSTRIPENOTALLOW = -2552;
inline constexpr int16_t PWRET_PARAMSFILEERRSIZE = -2551;
inline constexpr int16_t PWRET_EXPLOGMEMERR = -2550;
inline constexpr int16_t PWRET_EXPLOGPOSTERR = -2549;
inline constexpr int16_t PWRET_EXPLOGCONFIGERR = -2548;
inline constexpr int16_t PWRET_INVPARAM = -2499;
inline constexpr int16_t PWRET_NOTINST = -2498;
// Not a failure in the dialogue: the library needs more data before it can go on, so the requests
// are captured and the transaction is executed again.
inline constexpr int16_t PWRET_MOREDATA = -2497;
// Means the value asked for is not there. It is easily taken for PWRET_NOTHING (-2493), which says
// there is nothing to do at the moment, or for PWRET_MOREDATA (-2497).
inline constexpr int16_t PWRET_NODATA = -2496;
// Also negative without being an error: there is a message to show, after which the waiting goes
// on. A plain test for a result below zero would end the operation too early.
inline constexpr int16_t PWRET_DISPLAY = -2495;
inline constexpr int16_t PWRET_INVCALL = -2494;
inline constexpr int16_t PWRET_NOTHING = -2493;
// The buffer handed over was too small for the value, so the content cannot be taken as complete.
inline constexpr int16_t PWRET_BUFOVFLW = -2492;
// Cancelling has more than one number: -2491 here, and PWRET_PPS_CANCEL (-2113) and
// PWRET_PPS_CANCEL2 (-402) from the PIN pad. Code that treats a cancel apart from an error must
// check all three.
inline constexpr int16_t PWRET_CANCEL = -2491;
// Timeouts are spread out in the same way: beside this one there are PWRET_HOSTTIMEOUT (-2585),
// PWRET_PPS_COMMTOUT (-2134), PWRET_PPS_TIMEOUT (-2112) and PWRET_PPS_TIMEOUT2 (-400).
inline constexpr int16_t PWRET_TIMEOUT = -2490;
inline constexpr int16_t PWRET_PPNOTFOUND = -2489;
inline constexpr int16_t PWRET_TRNNOTINIT = -2488;
inline constexpr int16_t PWRET_DLLNOTINIT = -2487;
inline constexpr int16_t PWRET_FALLBACK = -2486;
inline constexpr int16_t PWRET_WRITERR = -2485;
inline constexpr int16_t PWRET_PPCOMERR = -2484;
inline constexpr int16_t PWRET_NOMANDATORY = -2483;
inline constexpr int16_t PWRET_INVALIDTRN = -2482;
inline constexpr int16_t PWRET_OFFINVCAP = -2481;
inline constexpr int16_t PWRET_OFFNOCARDENTMODE = -2480;
inline constexpr int16_t PWRET_OFFINVCARDENTMODE = -2479;
inline constexpr int16_t PWRET_OFFNOTABLECARDRANGE = -2478;
inline constexpr int16_t PWRET_OFFNOTABLEPRODUCT = -2477;
// The value -2476 is skipped just before this one, so the block is not a dense range that could
// index a table.
inline constexpr int16_t PWRET_OFFNOCARDFULLPAN = -2475;
inline constexpr int16_t PWRET_OFFINVCARDEXPDT = -2474;
inline constexpr int16_t PWRET_OFFCARDEXP = -2473;
inline constexpr int16_t PWRET_OFFNOTRACKS = -2472;
inline constexpr int16_t PWRET_OFFTRACKERR = -2471;
inline constexpr int16_t PWRET_OFFCHIPMANDATORY = -2470;
inline constexpr int16_t PWRET_OFFINVCARD = -2469;
inline constexpr int16_t PWRET_OFFINVCURR = -2468;
inline constexpr int16_t PWRET_OFFINVAMOUNT = -2467;
inline constexpr int16_t PWRET_OFFGREATERAMNT = -2466;
inline constexpr int16_t PWRET_OFFLOWERAMNT = -2465;
inline constexpr int16_t PWRET_OFFGREATERINST = -2464;
inline constexpr int16_t PWRET_OFFLOWERINST = -2463;
inline constexpr int16_t PWRET_OFFINVCARDTYPE = -2462;
inline constexpr int16_t PWRET_OFFINVFINTYPE = -2461;
inline constexpr int16_t PWRET_OFFINVINST = -2460;
inline constexpr int16_t PWRET_OFFGREATERINSTNUM = -2459;
inline constexpr int16_t PWRET_OFFLOWERINSTNUM = -2458;
inline constexpr int16_t PWRET_OFFMANDATORYCVV = -2457;
inline constexpr int16_t PWRET_OFFINVLASTFOUR = -2456;
inline constexpr int16_t PWRET_OFFNOAID = -2455;
inline constexpr int16_t PWRET_OFFNOFALLBACK = -2454;
inline constexpr int16_t PWRET_OFFNOPINPAD = -2453;
inline constexpr int16_t PWRET_OFFNOAPOFF = -2452;
inline constexpr int16_t PWRET_OFFTRNNEEDPP = -2451;
inline constexpr int16_t PWRET_OFFCARDNACCEPT = -2450;
inline constexpr int16_t PWRET_OFFTABLEERR = -2449;
// The one name in the family that starts with PWOFF_ instead of PWRET_. A search by prefix misses
// it, yet it is a result like its neighbours.
inline constexpr int16_t PWOFF_OFFMAXTABERR = -2448;
inline constexpr int16_t PWRET_OFFINTERNAL1 = -2447;
inline constexpr int16_t PWRET_OFFINTERNAL2 = -2446;
inline constexpr int16_t PWRET_OFFINTERNAL3 = -2445;
inline constexpr int16_t PWRET_OFFINTERNAL4 = -2444;
inline constexpr int16_t PWRET_OFFINTERNAL5 = -2443;
inline constexpr int16_t PWRET_OFFINTERNAL6 = -2442;
inline constexpr int16_t PWRET_OFFINTERNAL7 = -2441;
inline constexpr int16_t PWRET_OFFINTERNAL8 = -2440;
inline constexpr int16_t PWRET_OFFINTERNAL9 = -2439;
inline constexpr int16_t PWRET_OFFINTERNAL10 = -2438;
inline constexpr int16_t PWRET_OFFINTERNAL11 = -2437;
inline constexpr int16_t PWRET_OFFNOPRODUCT = -2436;
// The internal errors do not follow one formula: 1 to 11 equal their number minus 2448, but 12 is
// -2435 and not -2436, which is PWRET_OFFNOPRODUCT.
inline constexpr int16_t PWRET_OFFINTERNAL12 = -2435;
inline constexpr int16_t PWRET_OFFINTERNAL13 = -2434;
inline constexpr int16_t PWRET_OFFINTERNAL14 = -2433;
// A separate result from PWRET_OFFNOPINPAD (-2453) and PWRET_PPNOTFOUND (-2489); all three concern
// a missing PIN pad.
inline constexpr int16_t PWRET_NOPINPAD = -2432;
inline constexpr int16_t PWRET_OFFINTERNAL15 = -2431;
inline constexpr int16_t PWRET_OFFINTERNAL16 = -2430;
inline constexpr int16_t PWRET_ABECSERRCOM = -2429;
inline constexpr int16_t PWRET_OFFCFGNOCARDRANGE = -2428;
inline constexpr int16_t PWRET_OFFCFGNOPRODUCT = -2427;
inline constexpr int16_t PWRET_OFFCFGNOTRANSACTION = -2426;
inline constexpr int16_t PWRET_OFFINTERNAL17 = -2425;
inline constexpr int16_t PWRET_OFFINTERNAL18 = -2424;
inline constexpr int16_t PWRET_PPABORT = -2423;
inline constexpr int16_t PWRET_OFFINTERNAL19 = -2422;
inline constexpr int16_t PWRET_PPERRTREATMENT = -2421;
inline constexpr int16_t PWRET_INVPAYMENTMODE = -2420;
inline constexpr int16_t PWRET_OFFINVALIDOPER = -2419;
inline constexpr int16_t PWRET_OFFINTERNAL20 = -2418;
inline constexpr int16_t PWRET_OFFINTERNAL21 = -2417;
// Lower end of the PIN-pad results, which count down from PWRET_PPS_OK at -2100: PWRET_PPS_CANCEL
// is -2100 - 13 and PWRET_PPS_TIMEOUT is -2100 - 12.
inline constexpr int16_t PWRET_PPS_XXX = -2200;
inline constexpr int16_t PWRET_PPS_CTLSSAPPNAUT = -2185;
inline constexpr int16_t PWRET_PPS_CTLSSAPPNAV = -2184;
inline constexpr int16_t PWRET_PPS_CTLSSPROBLEMS = -2183;
inline constexpr int16_t PWRET_PPS_CTLSSINVALIDAT = -2182;
inline constexpr int16_t PWRET_PPS_CTLSSCOMMERR = -2181;
inline constexpr int16_t PWRET_PPS_CTLSSMULTIPLE = -2180;
inline constexpr int16_t PWRET_PPS_ERRFALLBACK = -2176;
inline constexpr int16_t PWRET_PPS_VCINVCURR = -2175;
inline constexpr int16_t PWRET_PPS_CARDNOTEFFECT = -2174;
inline constexpr int16_t PWRET_PPS_LIMITEXC = -2173;
inline constexpr int16_t PWRET_PPS_NOBALANCE = -2172;
inline constexpr int16_t PWRET_PPS_CARDAPPNAUT = -2171;
inline constexpr int16_t PWRET_PPS_CARDAPPNAV = -2170;
inline constexpr int16_t PWRET_PPS_CARDINVDATA = -2169;
inline constexpr int16_t PWRET_PPS_CARDPROBLEMS = -2168;
inline constexpr int16_t PWRET_PPS_CARDINVALIDAT = -2167;
inline constexpr int16_t PWRET_PPS_CARDERRSTRUCT = -2166;
inline constexpr int16_t PWRET_PPS_CARDEXPIRED = -2165;
inline constexpr int16_t PWRET_PPS_CARDNAUTH = -2164;
inline constexpr int16_t PWRET_PPS_CARDBLOCKED = -2163;
inline constexpr int16_t PWRET_PPS_CARDINV = -2162;
inline constexpr int16_t PWRET_PPS_ERRCARD = -2161;
inline constexpr int16_t PWRET_PPS_DUMBCARD = -2160;
inline constexpr int16_t PWRET_PPS_SAMINV = -2152;
inline constexpr int16_t PWRET_PPS_NOSAM = -2151;
inline constexpr int16_t PWRET_PPS_SAMERR = -2150;
inline constexpr int16_t PWRET_PPS_PINBUSY = -2144;
inline constexpr int16_t PWRET_PPS_NOCARD = -2143;
inline constexpr int16_t PWRET_PPS_ERRPIN = -2142;
inline constexpr int16_t PWRET_PPS_MCDATAERR = -2141;
inline constexpr int16_t PWRET_PPS_INTERR = -2140;
inline constexpr int16_t PWRET_PPS_COMMTOUT = -2134;
inline constexpr int16_t PWRET_PPS_RSPERR = -2133;
inline constexpr int16_t PWRET_PPS_UNKNOWNSTAT = -2132;
inline constexpr int16_t PWRET_PPS_COMMERR = -2131;
inline constexpr int16_t PWRET_PPS_PORTERR = -2130;
inline constexpr int16_t PWRET_PPS_NOAPPSLIC = -2122;
inline constexpr int16_t PWRET_PPS_TABERR = -2121;
inline constexpr int16_t PWRET_PPS_TABEXP = -2120;
inline constexpr int16_t PWRET_PPS_NOFUNC = -2118;
inline constexpr int16_t PWRET_PPS_INVMODEL = -2117;
inline constexpr int16_t PWRET_PPS_EXECERR = -2116;
inline constexpr int16_t PWRET_PPS_NOTOPEN = -2115;
inline constexpr int16_t PWRET_PPS_ALREADYOPEN = -2114;
inline constexpr int16_t PWRET_PPS_CANCEL = -2113;
inline constexpr int16_t PWRET_PPS_TIMEOUT = -2112;
inline constexpr int16_t PWRET_PPS_INVPARM = -2111;
inline constexpr int16_t PWRET_PPS_INVCALL = -2110;
// This and the F1 to F4 results report a key pressed on the PIN pad, not a fault. The F keys run
// downwards: F1 is -2104 and F4 is -2107.
inline constexpr int16_t PWRET_PPS_BACKSP = -2108;
inline constexpr int16_t PWRET_PPS_F4 = -2107;
inline constexpr int16_t PWRET_PPS_F3 = -2106;
inline constexpr int16_t PWRET_PPS_F2 = -2105;
inline constexpr int16_t PWRET_PPS_F1 = -2104;
inline constexpr int16_t PWRET_PPS_NOTIFY = -2102;
inline constexpr int16_t PWRET_PPS_PROCESSING = -2101;
// Success as the PIN pad states it, but not equal to PWRET_OK: a comparison with 0 rejects it, and
// a test for negative results counts it as an error.
inline constexpr int16_t PWRET_PPS_OK = -2100;
// This and PWRET_PPS_TIMEOUT2 lie far outside -2200 to -2100, so a range test for PIN-pad results
// does not find them.
inline constexpr int16_t PWRET_PPS_CANCEL2 = -402;
inline constexpr int16_t PWRET_PPS_TIMEOUT2 = -400;
// The only named result that is not negative.
inline constexpr int16_t PWRET_OK = 0;
// The parameter is signed, unlike in the other name functions: passed through a uint16_t, -2497
// would turn into 63039.
std::string PWRETParaString(int16_t codigo);

// ---- PWDAT ----
// Kinds of data capture the library asks for.
inline constexpr uint8_t PWDAT_MENU = 1;
inline constexpr uint8_t PWDAT_TYPED = 2;
inline constexpr uint8_t PWDAT_CARDINF = 3;
// The kinds have gaps: 4, 7, 8 and 15 have no name. A switch over them needs a default branch for
// a kind that is not listed.
inline constexpr uint8_t PWDAT_PPENTRY = 5;
inline constexpr uint8_t PWDAT_PPENCPIN = 6;
// Offline step of a chip card, before the host is asked; PWDAT_CARDONL is the online step that
// follows the host's answer, so the two are not interchangeable.
inline constexpr uint8_t PWDAT_CARDOFF = 9;
inline constexpr uint8_t PWDAT_CARDONL = 10;
inline constexpr uint8_t PWDAT_PPCONF = 11;
inline constexpr uint8_t PWDAT_BARCODE = 12;
inline constexpr uint8_t PWDAT_PPREMCRD = 13;
inline constexpr uint8_t PWDAT_PPGENCMD = 14;
inline constexpr uint8_t PWDAT_PPDATAPOSCNF = 16;
inline constexpr uint8_t PWDAT_USERAUTH = 17;
inline constexpr uint8_t PWDAT_DSPCHECKOUT = 18;
inline constexpr uint8_t PWDAT_TSTKEY = 19;
inline constexpr uint8_t PWDAT_DSPQRCODE = 20;
// A uint8_t written to a stream comes out as a character: 20 would be a control character, not
// "20". Convert to a wider integer first wherever the number itself is printed.
std::string PWDATParaString(uint8_t codigo);

// ---- PWVAL ----
// Validations of a typed answer.
inline constexpr uint8_t PWVAL_Nenhuma = 0;
inline constexpr uint8_t PWVAL_NaoVazio = 1;
inline constexpr uint8_t PWVAL_Modulo10 = 2;
inline constexpr uint8_t PWVAL_CPF_CNPJ = 3;
// Differs from PWVAL_DDMMAA in length as well as content: four digits against six, both with a
// two-digit year.
inline constexpr uint8_t PWVAL_MMAA = 4;
inline constexpr uint8_t PWVAL_DDMMAA = 5;
inline constexpr uint8_t PWVAL_DuplaDigitacao = 6;
// Covers the codes 0 to 6 above; the values 100 to 102 that also go into ValidacaoDado are
// declared outside this family.
std::string PWVALParaString(uint8_t codigo);

// ---- PWTYP ----
// Characters allowed in a typed answer.
inline constexpr uint8_t PWTYP_ReadOnly = 0;
inline constexpr uint8_t PWTYP_Numerico = 1;
inline constexpr uint8_t PWTYP_Alfabetico = 2;
// The values combine as bits: 3 is 1 + 2, and 7 adds a further 4 that has no constant of its own.
// To ask whether digits are allowed, test bit 1, which is set in 1, 3 and 7; equality with
// PWTYP_Numerico would miss the last two.
inline constexpr uint8_t PWTYP_AlfaNume = 3;
inline constexpr uint8_t PWTYP_AlfaNumEsp = 7;
// Zero is a named value here, PWTYP_ReadOnly, so it must not be treated as a missing type.
std::string PWTYPParaString(uint8_t codigo);

// ---- PWDPIN ----
// Prompts of the PIN pad when it collects a value.
inline constexpr uint16_t PWDPIN_DIGITE_O_DDD = 1;
// Where a prompt has a repeat, the repeat is the next number: 1/2, 3/4, 5/6, 7/8, 9/10 and 13/14.
inline constexpr uint16_t PWDPIN_REDIGITE_O_DDD = 2;
inline constexpr uint16_t PWDPIN_DIGITE_O_TELEFONE = 3;
inline constexpr uint16_t PWDPIN_REDIGITE_O_TELEFONE = 4;
inline constexpr uint16_t PWDPIN_DIGITE_DDD_TELEFONE = 5;
inline constexpr uint16_t PWDPIN_REDIGITE_DDD_TELEFONE = 6;
inline constexpr uint16_t PWDPIN_DIGITE_O_CPF = 7;
inline constexpr uint16_t PWDPIN_REDIGITE_O_CPF = 8;
inline constexpr uint16_t PWDPIN_DIGITE_O_RG = 9;
inline constexpr uint16_t PWDPIN_REDIGITE_O_RG = 10;
inline constexpr uint16_t PWDPIN_DIGITE_OS_4_ULTIMOS_DIGITOS = 11;
// Prompts 11 and 12 have no repeat. Adding 1 to 11 gives this security-code prompt, and adding 1
// to 12 gives the CNPJ prompt, so check before deriving a repeat.
inline constexpr uint16_t PWDPIN_DIGITE_CODIGO_DE_SEGURANCA = 12;
inline constexpr uint16_t PWDPIN_DIGITE_O_CNPJ = 13;
inline constexpr uint16_t PWDPIN_REDIGITE_O_CNPJ = 14;
// The prompt codes overlap numerically with other families: 2 is also PWINFO_OPERATION, also a
// uint16_t, so the compiler cannot tell when the wrong name function is called.
std::string PWDPINParaString(uint16_t codigo);

// The information codes that have a name, in ascending order (what is read
// after a transaction).
const std::vector<uint16_t>& CodigosPWINFO();

// The component's currency index (0 real, 1 dollar, 2 euro) as its ISO 4217
// code and back; other values pass through (a code as its low byte).
uint16_t MoedaParaISO4217(uint8_t moeda);
// 986 gives 0, 840 gives 1 and 978 gives 2. Other codes do not survive the round trip: 826 keeps
// only its low byte, 58, and going back yields 58. A code such as 512 would even come out as 0,
// the real.
uint8_t ISO4217ParaMoeda(uint16_t iso);

// "key=value" split at its first "=": false without one or with an empty
// key; neither part trimmed.
bool SepararChaveValor(std::string_view texto, std::string& chave, std::string& valor);

}  // namespace quarv::tef
