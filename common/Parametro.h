#pragma once
// The program's settings: the company row of PARAMETROS, the dotted keys of
// CONFIGURACAO and the station's INI files, reached through one object.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "common/CamposComprovante.h"
#include "common/DadosFabricante.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Variant.h"
#include "platform/ui/Graphics.h"

namespace db {
class TIBDatabase;
class TIBTransaction;
}

namespace quarv {

class TArquivosCredenciais;

// ---- Key store ----------------------------------------------------------------
// Type codes of CONFIGURACAO.TIPO.
inline constexpr int TipoConfigInteiro = 0;
inline constexpr int TipoConfigBooleano = 1;
inline constexpr int TipoConfigDecimal = 3;
inline constexpr int TipoConfigTexto = 4;
inline constexpr int TipoConfigMoeda = 12;

// Characters per row of a long value.
inline constexpr int TamanhoParteConfiguracao = 240;

// Every routine works on Database, or on the main connection when null; a
// connection that is not connected reads as empty and writes nothing.
//
// The text of a key. A row whose value equals the default stored with it
// reads as the default passed now. A key that is missing is written with the
// default when GravarSeNaoExiste is set, unless it is a long value (it has a
// ".reccount" row) that lost a part: that one reads as the default and is
// left as it is.
void LerConfiguracao(const std::string& Nome, const std::string& Padrao, bool GravarSeNaoExiste,
                     std::string& Valor, db::TIBDatabase* Database = nullptr,
                     int Tipo = TipoConfigTexto);
// True when the text read is a non-zero integer.
bool LerConfiguracaoBool(const std::string& Nome, bool Padrao, bool GravarSeNaoExiste,
                         db::TIBDatabase* Database = nullptr);
// Text that is not an integer reads as Padrao.
int LerConfiguracaoInt(const std::string& Nome, int Padrao, bool GravarSeNaoExiste,
                       db::TIBDatabase* Database = nullptr);
// Writes the key (in parts of 240 characters, with Nome + ".reccount", all in
// one transaction). With ExcluirSePadrao, a value equal to its default that is
// empty (or "0" for the numeric types 0, 1 and 3) deletes the key instead.
// Decimals are written with "," (the fixed Brazilian form). Given a
// transaction, the rows are written on it (and committed with it) instead.
void GravarConfiguracao(const std::string& Nome, int Tipo, const rtl::Variant& Valor,
                        db::TIBDatabase* Database = nullptr, bool ExcluirSePadrao = false,
                        const rtl::Variant& ValorPadrao = rtl::Variant(std::string()),
                        db::TIBTransaction* Transacao = nullptr);
// A short key (one row, at most 240 characters) written, or deleted as
// GravarConfiguracao's ExcluirSePadrao does, on the caller's transaction:
// several keys that must change together are committed together.
void GravarConfiguracaoNaTransacao(db::TIBTransaction& Transacao, const std::string& Nome, int Tipo,
                                   const rtl::Variant& Valor, bool ExcluirSePadrao = false,
                                   const rtl::Variant& ValorPadrao = rtl::Variant(std::string()));
// Deletes the key's rows (its parts when it has a ".reccount").
void ExcluirConfiguracao(const std::string& Nome, db::TIBDatabase* Database = nullptr);

// Decimal and money texts of the key store: "," or "." as the decimal
// separator (no thousands separator). EConvertError when not a number.
double TextoConfiguracaoParaDecimal(std::string_view texto);
// Money as stored: "." as separator, up to four decimals ("1500.25").
std::string MoedaParaTextoConfiguracao(rtl::Currency valor);
rtl::Currency TextoConfiguracaoParaMoeda(std::string_view texto);

// A stored folder text as the disk takes it: "{app}" (the program's folder:
// what the installation delivers, read only), "{dados}" (the program's folder
// in the user's data folder, where it writes), "{anomes}", "{ano}", "{mes}"
// and "{dia}" (any case) replaced and the separators the system's
// (rtl::ToNativePath). The stored text itself is never changed.
std::string ExpandirCaminho(const std::string& Caminho);
// Only "{app}" and "{dados}" replaced (an INI default).
std::string ExpandirPastas(const std::string& Caminho);

// ---- INI files ----------------------------------------------------------------
// The per-user INI, the machine-wide INI and (read-only use) the point of
// sale's machine-wide INI. Made on first use, shared by the process.
rtl::TCustomIniFile& GetIniFile();
rtl::TCustomIniFile& GetIniFile2();
rtl::TCustomIniFile& GetIniFile3();
// The machine-wide INI path with this program's name replaced by "PDVQUARV".
std::string ArquivoIniPDV();

// The file of the authorities this station trusts besides the system's (the
// tax authorities' and the banks' chains), set in the parameters' fiscal
// page: the station's copy (ArquivoAutoridadesGuardadas) where this account
// reads it, else key "ArquivoCA" of section "Certificado" (where an older
// version, or an account outside the group, kept it): from this user's INI of
// the program, else of QUARVERP (the point of sale and the ore intake take
// the business program's), else from the machine-wide INI of either; empty
// when none names one. Every fiscal and bank service trusts it.
std::string ArquivoAutoridadesEstacao();
// Its certificates (PEM); empty when no file is named. A file named that
// cannot be read raises, naming it.
std::string AutoridadesEstacao();

// ---- The settings catalogue ------------------------------------------------------
// Every setting is one row of ParametrosPropriedades.def; the accessors of
// TParametros (Get<Name>, and Set<Name> for those written here) are made
// from it.
// IniMaquina is the machine-wide INI (with the user's overlay), IniUsuario
// the per-user INI; their rows name "Section|Key", optionally followed by
// older places (";Section|Key") read first, each giving the next its default;
// "{rotulo}" is the database label and "{base}" the database file name in
// them, "{app}" the program's folder and "{dados}" the user's data folder of the
// program in their defaults. Keys with "%d" are
// those of terminal 1.
enum class TArmazemPropriedade { Empresa, Chave, IniMaquina, IniUsuario };
// How the stored text converts:
//   Texto as is; Flag "S" is true; FlagSalvoN true unless "N";
//   Inteiro integer (company row: 0 when not one, or the default when one is
//   given and the value is 0); InteiroUm true when the integer 1;
//   InteiroNaoZero true when a non-zero integer; InteiroMenosUm the integer
//   minus 1 (the default when not one); Letra the first character (0 when
//   empty); LetraIdentificacao "B" 2, "R" 1, else 0; Booleano a key "0"/"1";
//   Decimal "," or "." (0, or the key's default, when not a number);
//   Moeda money as stored with "."; Cor a colour name ("clBtnFace") or
//   number ("$00BBGGRR", decimal), the default when neither; Data a date in
//   the short date format (date 0 when not one); Senha and Segredo a secret
//   kept sealed (CodificarSegredo), read back from an older unmarked value
//   as the stored-text codec's form (Senha) or as clear text (Segredo);
//   TextoRodape a text whose reader appends an empty line, the automatic
//   message line and the maker's footer line.
enum class TTipoPropriedade {
    Texto, Flag, FlagSalvoN, Inteiro, InteiroUm, InteiroNaoZero, InteiroMenosUm, Letra,
    LetraIdentificacao, Booleano, Decimal, Moeda, Cor, Data, Senha, Segredo, TextoRodape
};
enum TOpcaoPropriedade : unsigned {
    SemGravarSeNaoExiste = 1,   // a missing key is not written on read
    LerPrincipal = 2,           // read on the main connection
    GravarVinculada = 4,        // written on the object's connection
    ExcluirSePadrao = 8,
    LeituraPropria = 16,        // the getter has a rule of its own (written by hand)
    GravacaoPropria = 32,       // likewise the setter
    // A machine-wide key naming where the program sends data (an address)
    // or writes files (a folder): one of ChavesDeConfianca.
    NomeiaEndereco = 64,
    NomeiaPasta = 128,
};

// Defaults of the table that are longer texts.
inline constexpr const char* PadraoGruposDRE =
    "\"RECEITA OPERACIONAL\";\"DEDUÇÕES DA RECEITA\";\"CUSTOS\";\"DESPESAS OPERACIONAIS\";"
    "\"RECEITAS FINANCEIRAS\";\"OUTRAS RECEITAS OPERACIONAIS\";\"RECEITAS NÃO OPERACIONAIS\";"
    "\"DESPESAS NÃO OPERACIONAIS\";\"IR\";\"CSLL\"";
inline constexpr const char* PadraoSubgruposDRE =
    "\"Devoluções e abatimentos\";\"Descontos\";\"Impostos sobre vendas e serviços\";"
    "\"Custos diretos de produção\";\"Custos das mercadorias vendidas\";\"Custos dos serviços prestados\";"
    "\"Despesas operacionais\";\"Despesas administrativas\";\"Despesas com pessoal\";"
    "\"Despesas tributárias\";\"Despesas financeiras\"";
// The last two lines of the document e-mails.
inline constexpr const char* LinhaMensagemAutomatica =
    "Este e-mail foi enviado automaticamente pelo sistema. Não é necessário respondê-lo.";
inline constexpr const char* LinhaRodapeEmail = "Teralim QUARV - " QUARV_SITE_FABRICANTE;
// The default bodies of the document e-mails (lines joined with CR LF).
inline constexpr const char* PadraoCorpoEmailNFE =
    "Esta mensagem refere-se a nota fiscal eletrônica emitida para:\r\n\r\n"
    "Nome: <<Query:NOME_DESTINATARIO>>\r\nCPF/CNPJ: <<Query:CPFCNPJ_DESTINATARIO>>\r\n\r\n"
    "Data de Emissão: <<Query:DATAEMISSAO>>\r\nChave de acesso: <<Query:NFE_CHAVE>>\r\n\r\n"
    "Para verificar a autorização da SEFAZ referente à nota acima mencionada, acesse o Portal da Nota "
    "Fiscal Eletrônica: " QUARV_PORTAL_NFE "\r\n\r\n";
inline constexpr const char* PadraoCorpoEmailCTE =
    "Esta mensagem refere-se ao Conhecimento de Transporte Eletrônico (CT-e) emitido para:\r\n\r\n"
    "Nome: <<Query:NOME_DESTINATARIO>>\r\nCPF/CNPJ: <<Query:CPFCNPJ_DESTINATARIO>>\r\n\r\n"
    "Data de Emissão: <<Query:EMISSAO>>\r\nChave de acesso: <<Query:CTE_CHAVE>>\r\n\r\n"
    "Para verificar a autorização da SEFAZ referente ao conhecimento de transporte acima mencionado, "
    "acesse o Portal do Conhecimento de Transporte Eletrônico: " QUARV_PORTAL_CTE "\r\n\r\n---\r\n"
    "Este e-mail foi enviado automaticamente pelo sistema. Não é necessário respondê-lo.\r\n"
    "Teralim QUARV - " QUARV_SITE_FABRICANTE "\r\n";
inline constexpr const char* PadraoCorpoEmailMDFe =
    "Esta mensagem refere-se ao manifesto de documentos fiscais eletrônico emitido.\r\n\r\n"
    "Data de Emissão: <<Query:DATAHORA_EMISSAO>>\r\nChave de acesso: <<Query:MDFE_CHAVE>>\r\n\r\n"
    "Para verificar a autorização da SEFAZ referente ao conhecimento acima mencionado, acesse o Portal do "
    "Conhecimento de Transporte Eletrônico: " QUARV_PORTAL_CTE "\r\n\r\n";
inline constexpr const char* PadraoCorpoEmailNFSe =
    "Esta mensagem refere-se a Nota Fiscal de Serviços Eletrônica (NFS-e) emitida para:\r\n\r\n"
    "Nome do Tomador: <<Query:NOME_DESTINATARIO>>\r\nCPF/CNPJ: <<Query:CPFCNPJ_DESTINATARIO>>\r\n\r\n"
    "Data de Emissão: <<Query:DATAEMISSAO>>\r\nNúmero da NFS-e: <<Query:NUMERO>>\r\n\r\n"
    "Para verificar a autenticidade da nota fiscal, acesse o site da prefeitura indicada no DANFSe e "
    "confira o código de autenticidade abaixo:\r\n\r\nCódigo de autenticidade: <<Query:NFE_CHAVE>>\r\n\r\n";
inline constexpr const char* PadraoCorpoEmailExportarDFe =
    "Seguem anexos arquivos XML dos documentos fiscais da empresa %RazaoSocial% - CNPJ: %CNPJ%, referentes "
    "ao período de %DataInicial% a %DataFinal%\r\n\r\n---\r\n"
    "Este e-mail foi enviado automaticamente pelo sistema. Não é necessário respondê-lo.\r\n"
    "Teralim QUARV - " QUARV_SITE_FABRICANTE "\r\n";
// The printer-name map of text-mode printing: 46 entries joined with ";".
inline constexpr const char* MapeamentoImpressorasPadrao =
    "//--- Grafico Compativel com Windows/USB ---//;//;GRAFICO=GRAFICO;HP=GRAFICO;DESKJET=GRAFICO;"
    "LASERJET=GRAFICO;INKJET=GRAFICO;STYLUS=GRAFICO;EPL=GRAFICO;USB=GRAFICO;//;"
    "//--- Linha Epson Matricial 9 e 24 agulhas ---//;//;GENERIC=EPSON;TEXT=EPSON;LX-300=EPSON;"
    "LX-350=EPSON;LX-810=EPSON;FX-890=EPSON;DFX-9000=EPSON;FX-1170=EPSON;FX-2170=EPSON;FX-2190=EPSON;"
    "LQ-590=EPSON;LQ-1170=EPSON;LQ-2090=EPSON;LQ-2170=EPSON;EPSON=GRAFICO;OKIDATA=EPSON;//;"
    "//--- Rima e Emilia ---//;//;RIMA=RIMA;EMILIA=RIMA;//;//--- Linha HP/Xerox padrão PCL ---//;//;"
    "PCL=HP;//;//--- Impressoras 40 Colunas ---//;//;DR700=DARUMA;DARUMA=BOBINA;SIGTRON=BOBINA;"
    "SWEDA=BOBINA;BEMATECH=BOBINA";
// The boleto e-mail body (lines joined with CR LF).
inline constexpr const char* PadraoCorpoEmailBoleto =
    "Olá,\r\n\r\nSegue em anexo boleto para pagamento.\r\n\r\nDados do boleto:\r\n"
    "====================================================\r\n"
    "Nº Documento: %NumeroDocumento%\r\nNosso Número: %NossoNumero%\r\nData de Vencimento: %Vencimento%\r\n"
    "Valor R$: %Valor%\r\nNome do Pagador: %NomeSacado%\r\nCPF/CNPJ do Pagador: %CpfCnpjSacado%\r\n\r\n"
    "Linha digitável: %LinhaDigitavel%\r\n"
    "====================================================\r\n\r\n---\r\n"
    "Este e-mail foi enviado automaticamente pelo sistema. Não é necessário respondê-lo.\r\n"
    "Teralim QUARV - " QUARV_SITE_FABRICANTE "\r\n";
// Street, number, city, state.
inline constexpr const char* PadraoURLMapa = "https://www.openstreetmap.org/search?query=%s, %s, %s, %s";

struct TPropriedade {
    const char* Nome;
    TArmazemPropriedade Armazem;
    const char* Chave;     // column or key
    TTipoPropriedade Tipo;
    const char* Padrao;
    int TipoGravacao;      // CONFIGURACAO.TIPO written; -1 read-only here
    unsigned Opcoes;
};

enum class TIdPropriedade {
#define QUARV_PROPRIEDADE(Nome, Armazem, Chave, Tipo, Padrao, TipoGravacao, Opcoes) Nome,
#include "common/ParametrosPropriedades.def"
#undef QUARV_PROPRIEDADE
    Quantidade
};
const TPropriedade& Propriedade(TIdPropriedade id);
// Every row, in the table's order.
const TPropriedade* Propriedades(int& quantidade);
// By name; null when none.
const TPropriedade* PropriedadePorNome(std::string_view nome);
// By its key as ChavePropriedade gives it; null when none (company columns
// have no key).
const TPropriedade* PropriedadePorChave(std::string_view chave);
// The CONFIGURACAO key of a key row ("%d" replaced by the terminal, 1), or
// the first INI place of an INI row ("Section|Key", labels replaced).
std::string ChavePropriedade(const TPropriedade& p);
// The database label of per-database station settings: the description
// chosen in the database list, else the database file name.
std::string RotuloBaseDados();

template <TTipoPropriedade T>
struct TValorPropriedade {
    using Valor = int;
};
template <> struct TValorPropriedade<TTipoPropriedade::Texto> { using Valor = std::string; };
template <> struct TValorPropriedade<TTipoPropriedade::Flag> { using Valor = bool; };
template <> struct TValorPropriedade<TTipoPropriedade::FlagSalvoN> { using Valor = bool; };
template <> struct TValorPropriedade<TTipoPropriedade::InteiroUm> { using Valor = bool; };
template <> struct TValorPropriedade<TTipoPropriedade::InteiroNaoZero> { using Valor = bool; };
template <> struct TValorPropriedade<TTipoPropriedade::Booleano> { using Valor = bool; };
template <> struct TValorPropriedade<TTipoPropriedade::Letra> { using Valor = char; };
template <> struct TValorPropriedade<TTipoPropriedade::Decimal> { using Valor = double; };
template <> struct TValorPropriedade<TTipoPropriedade::Moeda> { using Valor = rtl::Currency; };
template <> struct TValorPropriedade<TTipoPropriedade::Cor> { using Valor = ui::TColor; };
template <> struct TValorPropriedade<TTipoPropriedade::Data> { using Valor = rtl::TDateTime; };
template <> struct TValorPropriedade<TTipoPropriedade::Senha> { using Valor = std::string; };
template <> struct TValorPropriedade<TTipoPropriedade::Segredo> { using Valor = std::string; };
template <> struct TValorPropriedade<TTipoPropriedade::TextoRodape> { using Valor = std::string; };

// Enumerations stored as their index.
enum TTipoInscricao { tiCnpj, tiCpf };
enum TValorBaseLimiteCredito { blSaldoDia, blSaldoFinal };
// Source of the approximate tax amounts printed on documents.
enum TOrigemTributos { otNenhum, otDadosProprios, otFonteIBPT };
enum TTipoArredondamentoParcelas { apBruto, apDistribuido };
enum TSituacaoPromocao { promAteVencimento, promIncondicional };
enum TModoFaturamentoOS { mfoNenhum, mfoGravarVenda, mfoGerarNotaFiscal };
enum TComissaoServicos { csIntegrada, csFuncionario, csEquipe };
enum TValorBaseComissaoRecebimento { vbValorRecebido, vbPrincipalRecebido };
enum TValidacao { vaValidar, vaAvisar, vaIgnorar };
enum TTipoReferenciaAutomatica { raSequencial, raEAN13 };
enum TIdentificacaoProduto { ipCodigo, ipReferencia, ipCodigoBarras };
enum TPrecoCustoInsumoProducao { prCusto, prVenda, prCustoMedio };
enum TPrecoCustoTransferencia { prtfCustoReposicao, prtfPrecoVenda, prtfCustoMedio, prtfCustoGerencial, prtfCompra };
enum TTamanhoPapel { CartaA4, Razao };
enum TValorParcela { vpBruto, vpLiquido };
enum TAtualizarPreco { apSempre, apNunca, apQuandoValorMaior, apQuandoDataMaior, apQuandoValorEDataMaior };
// Certificate library: the Windows store (here a PKCS#12 file named by a
// station setting) or the file kept in BINARIO.
enum TBibliotecaDFe { biWinCrypt, biOpenSSL };
enum TCampoValorCTe { vcteValorPrestacao, vcteValorAReceber };
enum TTipoArredondamentoISSQN { tanAproximacao, tanAbaixo, tanAcima, tanTruncamento, tanABNT };
enum TTipoComunicacaoINF { tcSerial, tcTcp, tcRaw, tcUSB };
enum TTipoImpressaoCheque { icMatricial, icGrafico, icMatricialPersonalizado, icImpressoraCheques };
enum TTipoDadoEtiquetaBalanca { debPeso, debValor };
enum TProvedorTEF { tefNenhum, tefCliSiTef };
// Style of the main window's wallpaper.
enum TTRWallpaperStyle { trwCentered, trwTile, trwStreched, trwFit };

// The value type of a setting's accessors: its enumeration when the table
// names one, else the type of its conversion.
template <TIdPropriedade Id, TTipoPropriedade T>
struct TValorAcessor {
    using Valor = typename TValorPropriedade<T>::Valor;
};
#define QUARV_PROPRIEDADE(Nome, Armazem, Chave, Tipo, Padrao, TipoGravacao, Opcoes)
#define QUARV_ENUMERACAO(Nome, Enumeracao)                                                 \
    template <TTipoPropriedade T>                                                          \
    struct TValorAcessor<TIdPropriedade::Nome, T> {                                        \
        using Valor = Enumeracao;                                                          \
    };
#include "common/ParametrosPropriedades.def"
#undef QUARV_ENUMERACAO
#undef QUARV_PROPRIEDADE

// ---- Parameters object ----------------------------------------------------------
class TParametros {
public:
    // Reads through ADatabase, or through the main connection when null.
    explicit TParametros(db::TIBDatabase* ADatabase = nullptr);
    ~TParametros();
    TParametros(const TParametros&) = delete;
    TParametros& operator=(const TParametros&) = delete;

    db::TIBDatabase* Database() const { return FDatabase; }
    void SetDatabase(db::TIBDatabase* value) { FDatabase = value; }

    // One column (or expression over PA., EN., CI.) of the company row 1 as
    // text; empty without a row or a connection. The name must be a column
    // reference: anything else raises.
    std::string GetParametro(const std::string& FieldName);
    // Whether the machine-wide INI can be written.
    bool PodeGravarTerminal();

    // The machine-wide INI (TIniDaMaquina: what names a program, an address,
    // authorities or a folder is read from it only while no other account
    // can change it).
    rtl::TCustomIniFile& Terminal();

    // A setting of the catalogue, as its text form and converted.
    std::string LerTexto(const TPropriedade& p);
    rtl::Variant Ler(const TPropriedade& p);
    // Writes a setting that this program writes (raises for the others).
    void Gravar(const TPropriedade& p, const rtl::Variant& valor);

#define QUARV_PROPRIEDADE(Nome, Armazem, Chave, Tipo, Padrao, TipoGravacao, Opcoes)                       \
    template <unsigned O = (Opcoes)>                                                                        \
        requires((O & LeituraPropria) == 0)                                                                 \
    TValorAcessor<TIdPropriedade::Nome, TTipoPropriedade::Tipo>::Valor Get##Nome() {                        \
        return Converter<TValorAcessor<TIdPropriedade::Nome, TTipoPropriedade::Tipo>::Valor>(                \
            Ler(Propriedade(TIdPropriedade::Nome)));                                                        \
    }                                                                                                       \
    template <int G = TipoGravacao, unsigned O = (Opcoes)>                                                  \
        requires(G >= 0 && (O & GravacaoPropria) == 0)                                                      \
    void Set##Nome(TValorAcessor<TIdPropriedade::Nome, TTipoPropriedade::Tipo>::Valor v) {                   \
        Gravar(Propriedade(TIdPropriedade::Nome), ParaVariant(v));                                          \
    }
#include "common/ParametrosPropriedades.def"
#undef QUARV_PROPRIEDADE

    // The settings with a rule of their own.
    // Any stored value but 1 is biWinCrypt.
    TBibliotecaDFe GetBibliotecaDFe();
    // Defaults to the company's state, or "RO" when it has none (written back).
    std::string GetUFWS();
    void SetUFWS(const std::string& v);
    // Defaults to the older key "parametros.nfe.incluir_email_contabilista".
    bool GetIncluirEmailContabilistaDFe();
    // The key "parametros.pathlogomarca", then the machine INI's "NFE"
    // keys PathLogomarca, PathLogomarca_ + database file name and
    // PathLogomarca_ + database label, each the next one's default.
    std::string GetPathLogomarca();
    // Defaults to the current PathNFeDestinadas.
    std::string GetPathEventoNFeDestinadas();
    // The certificate stored as "CERT_A1" in a private file (owner-only
    // folder, unguessable name) kept until this object is freed; the same
    // file again while it exists. "Nenhum certificado digital carregado"
    // when none is stored. Prefer the bytes (LerCertificadoA1) where a
    // component takes them.
    std::string GetPathArquivoCertificado();
    // The bytes of that certificate (the same error when none is stored).
    std::string GetDadosCertificado();
    bool GetAtivarNFCe() const { return true; }
    double GetINSS() const { return 0; }
    double GetIRPJ() const { return 0; }
    double GetCSLL() const { return 0; }
    // The company name printed as boleto beneficiary: 0 the trade name, 1 the
    // legal name, anything else empty.
    std::string GetNomeBeneficiario();
    // "Protocolo", defaulting to the older "Modelo" (counted from 0) plus 1.
    int GetINF_Modelo();
    // The per-user value over the machine's.
    bool GetMonitorarNFe();
    // Defaults to DiretorioRetorno with a trailing backslash + "Processados".
    std::string GetDiretorioRetornoProcessado();
    // Offers to create a folder that does not exist, then writes.
    void SetDiretorioRemessa(const std::string& v);
    // Defaults to the point of sale's INI ("Balanca", "DigitoCodBarras"); 2
    // when not a number.
    int GetDigitoEtqBalanca();
    // The receipt printer's port for its driver, by connection type.
    std::string GetPortaINFPosPrinter();

    TTipoInscricao GetTipoInscricao();
    TComissaoServicos GetTipoComissaoServicos();
    // ATUPREC "S" updates the cost after a purchase: only when higher
    // (ATUPREC_MAIOR "S"), only when the purchase is newer (the key
    // AtualizarPrecoCustoAposComprasApenasSeDataMaior), both, or always.
    TAtualizarPreco GetAtualizarPrecoCustoAposCompra();
    // ATUPREC_TRANSF "S": always, else never.
    TAtualizarPreco GetAtualizarPrecoCustoAposTransferencia();
    // ATUPREV "S": always, or only when higher (ATUPREV_MAIOR "S").
    TAtualizarPreco GetAtualizarPrecoVendaAposVenda();
    // Kept by this object only.
    int GetAtualizarFornecedorAposCompra() const { return FAtualizarFornecedorAposCompra; }
    void SetAtualizarFornecedorAposCompra(int v) { FAtualizarFornecedorAposCompra = v; }
    int GetModeloImpressaoDocumentos() const { return FModeloImpressaoDocumentos; }
    void SetModeloImpressaoDocumentos(int v) { FModeloImpressaoDocumentos = v; }
    // The stock-adjustment access code, kept as its salted hash (the column
    // holds no code in the clear); a failed write raises, rolled back.
    void SetSenhaAjuste(const std::string& Codigo);
    // The idle time of the main window (a time of day); 0 when not one.
    rtl::TDateTime GetTempoOciosidadeParaDesconexao();
    // Messages kept as a count and one key per line, each line followed by
    // CR LF when read.
    std::string GetMensagemOS();
    void SetMensagemOS(const std::string& v);
    std::string GetMensagemOrcamento();
    void SetMensagemOrcamento(const std::string& v);
    // Defaults to the current MensagemOS.
    std::string GetMensagemCondicional();
    void SetMensagemCondicional(const std::string& v);
    // Distinct machines and users with an access in the last 30 days.
    int GetTerminaisAtivos();
    int GetUsuariosAtivos();
    // The layout loaded again from ITENSCOMP (owned by this object).
    TCamposComprovante& GetCamposComprovante();

    // From now on the parameters this object reads stay with it until the
    // parameters change in this program (ParametrosAlterados: the parameters
    // window saving, a key written): a module that keeps one such object reads
    // each parameter once, and again after such a change. A change made by
    // another program or station is seen by a new object. Secrets (Senha,
    // Segredo) are read, and opened, at every call.
    void ManterLeituras() { FManter = true; }

    // Cached for the object's lifetime (0 false, 1 true, 2 not read yet; -1).
    bool GetJustificarExclusao();
    void SetJustificarExclusao(bool v);
    int GetQtdMinimaCaracteresJustificativaExclusao();
    void SetQtdMinimaCaracteresJustificativaExclusao(int v);

private:
    template <class T>
    static T Converter(const rtl::Variant& v) {
        if constexpr (std::is_same_v<T, std::string>) return v.AsString();
        else if constexpr (std::is_same_v<T, bool>) return v.AsBoolean();
        else if constexpr (std::is_same_v<T, char>) return static_cast<char>(v.AsInteger());
        else if constexpr (std::is_same_v<T, double>) return v.AsDouble();
        else if constexpr (std::is_same_v<T, rtl::Currency>) return v.AsCurrency();
        else if constexpr (std::is_enum_v<T>) return static_cast<T>(v.AsInteger());
        else return v.AsInteger();
    }
    template <class T>
    static rtl::Variant ParaVariant(T v) {
        if constexpr (std::is_enum_v<T>) return rtl::Variant(static_cast<int>(v));
        else return rtl::Variant(v);
    }
    // Ler without what ManterLeituras keeps.
    rtl::Variant lerValor(const TPropriedade& p);
    // The main connection (this object's when there is no data module).
    db::TIBDatabase* Principal() const;
    std::string LerLinhas(const std::string& prefixo);
    std::string LerIni(const TPropriedade& p, const std::string& padrao);
    void GravarLinhas(const std::string& prefixo, const std::string& texto);
    int ContarAcessos(const char* coluna);
    db::TIBDatabase* FDatabase;
    TCamposComprovante FCamposComprovante;
    std::unique_ptr<rtl::TCustomIniFile> FTerminal;
    unsigned char FJustificarExclusao = 2;
    int FAtualizarFornecedorAposCompra = 0, FModeloImpressaoDocumentos = 0;
    int FQtdMinimaJustificativaExclusao = -1;
    std::string FPathArquivoCertificado;
    std::unique_ptr<TArquivosCredenciais> FArquivos;
    // ManterLeituras: the values read, and the change count they were read at.
    bool FManter = false;
    unsigned FGeracaoMantida = 0;
    std::map<const TPropriedade*, rtl::Variant> FMantidas;
};

// The parameters changed in this program: objects that keep their reads
// (TParametros::ManterLeituras) read them again. Every key written through
// this unit counts; the parameters window tells it after it saves.
void ParametrosAlterados();
// How many times the parameters changed in this program.
unsigned GeracaoParametros();

// The process's parameters object, made on first use.
TParametros& Parametros();
// Frees it (the next call makes a new one).
void LiberarParametros();

}  // namespace quarv
