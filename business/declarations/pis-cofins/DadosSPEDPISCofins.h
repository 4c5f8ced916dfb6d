#pragma once
// TDMSPEDPISCofins: the EFD-Contribuições (PIS/COFINS) file of one month for
// the company and its branches. The head office (establishment 0001) also
// reads the branch databases the user listed ("DBFiliais" of the per-user
// INI file), each through an attachment of its own with read-only
// transactions; every block builder appends the registers of each
// establishment to the head office's one model, which writes the file at the
// end ("Erro na gravação do arquivo ... Tentar novamente?" on a failed write).
//
// The builders of blocks 0 and C are here (DadosSPEDPISCofinsBloco0.cpp,
// DadosSPEDPISCofinsBlocoC.cpp). Blocks A, D, F, M and 1 are built by the
// builders registered with RegistrarConstrutorBlocoEFD; a block without one
// is written without data.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "business/declarations/efd-contribuicoes/REZoSpedPisCofins.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/Component.h"

namespace db {
class TIBDatabase;
class TIBSQL;
class TIBTransaction;
}  // namespace db

namespace quarv {

class TDMSPEDPISCofins;

// The progress of a run as the window that shows it takes it: a status with
// its maximum, one step, a moment for pending messages (where a stop the user
// asked for raises), and the end of the building (the window goes).
class IProgressoGeracao {
public:
    virtual ~IProgressoGeracao() = default;
    virtual void Status(const std::string& Texto, int Maximo) = 0;
    virtual void Avancar() = 0;
    virtual void Atender() = 0;
    virtual void Encerrar() = 0;
};

// The builder of a block ('A', 'D', 'F', 'M' or '1') on the running instance.
using TConstrutorBlocoEFD = std::function<void(TDMSPEDPISCofins&)>;
void RegistrarConstrutorBlocoEFD(char Bloco, TConstrutorBlocoEFD Construtor);

// The database user and password of the branch connections: the station's
// database settings, given by the program at start; without it a branch is
// opened with the main connection's parameters.
using TCredenciaisFiliais = std::function<void(std::string& Usuario, std::string& Senha)>;
void RegistrarCredenciaisFiliais(TCredenciaisFiliais Credenciais);

// The NFC-e totals of one note by CFOP, CSTs and rates (C175).
struct TRegistroAnaliticoNFCe {
    int CFOP = 0;
    std::string CSTPIS, CSTCOFINS;
    double AliquotaPIS = 0, AliquotaCOFINS = 0;
    rtl::Currency ValorTotal, ValorDesconto, BasePIS, ValorPIS, BaseCOFINS, ValorCOFINS;
};
using TRegistrosAnaliticosNFCe = std::vector<TRegistroAnaliticoNFCe>;
// The first entry of the key (rates within 1E-12); -1 when none.
int LocalizarRegistroAnaliticoNFCe(const TRegistrosAnaliticosNFCe& Lista, int CFOP, const std::string& CSTPIS,
                                   double AliquotaPIS, const std::string& CSTCOFINS, double AliquotaCOFINS);

// The readings of block C (:DATA_INICIAL, :DATA_FINAL, :INCIDENCIA,
// :MOSTRAR_DOCTO_S_REC_CRED and, for the notes, :SEM_DEVOLUCAO): purchases
// by NUMPEDIDO with their items, notes by ID_NOTAFISCAL with their items and
// texts.
namespace efdpc {
const std::string& SQLComprasC100();
const std::string& SQLItensComprasC170();
const std::string& SQLNotasC100();
const std::string& SQLItensNotasC170();
const std::string& SQLTextosNotasC110();
// The booked purchases of a list of models ("('21', '22')"), under the
// incidence option when asked (:INCIDENCIA), with :MOSTRAR_DOCTO_S_REC_CRED;
// the purchases with their fiscal record (by NUMPEDIDO: record 50 sums,
// import, retention and freight nature) and their items with the record 54.
std::string CondicaoCompras(const char* Modelos, bool Incidencia);
std::string SQLCompras(const std::string& Condicao);
std::string SQLItensCompras(const std::string& Condicao);
// The period, incidence and options of the run on a statement of the blocks.
void Parametros(db::TIBSQL& q, const TDMSPEDPISCofins& Dados);
// The establishment's purchases of a statement (prepared under the key) and,
// when there are any, their items opened beside them; false when none.
bool AbrirCompras(TDMSPEDPISCofins& Estabelecimento, const TDMSPEDPISCofins& Dados, const std::string& Chave,
                  const std::string& SQL, const std::string& SQLItens, db::TIBSQL*& Compras, db::TIBSQL*& Itens);
// The note total of a purchase row as the purchase entry computes it.
rtl::Currency TotalNota(db::TIBSQL& Compra);
}  // namespace efdpc

// CR LF pairs as one blank, trimmed, at most Maximo characters.
std::string LimparTexto(const std::string& Texto, size_t Maximo);

// Whether a PIS or COFINS CST fits the direction of its operation: 01 to 49
// the exits, 50 to 98 the entries, 99 either (an empty code is no fault of
// direction).
bool CSTCabeNaOperacao(const std::string& CST, bool Entrada);
// Stops the file when the item's CST does not fit: names the note, the item
// and the tax.
void ExigirCSTDaOperacao(const std::string& CST, bool Entrada, const char* Imposto, const std::string& Nota,
                         const std::string& Item);

class TDMSPEDPISCofins : public ui::TComponent {
public:
    // The running instance (Filial false) reads through Banco, or the main
    // connection when null; a branch instance attaches to CaminhoBD.
    TDMSPEDPISCofins(ui::TComponent* AOwner, bool Filial, const std::string& CaminhoBD,
                     db::TIBDatabase* Banco = nullptr);
    ~TDMSPEDPISCofins() override;

    // ---- Options ----
    std::string TipoEscrituracao = "0", NumeroRecibo, SituacaoEspecial, IncidenciaTributaria = "0",
                MetodoApropriacao = "0", TipoContribuicao = "0";
    bool GerarDoctoSRecOuCred = false;
    rtl::TDateTime DataInicial = 0, DataFinal = 0;
    std::string NomeArquivo;
    // The written file held to the layout's rules of its contents before it
    // is put in place (efd::RegrasDoConteudoEFD); a test turns it off to hand
    // the checker a file those rules would have stopped.
    bool ConferirConteudo = true;

    // ---- Establishments ----
    bool Filial() const { return FFilial; }
    int NumeroFilial() const { return FNumeroFilial; }
    int QuantidadeFiliais() const { return static_cast<int>(Filiais.size()); }
    std::vector<std::unique_ptr<TDMSPEDPISCofins>> Filiais;
    bool GerarDevolucaoCompra = false;
    int CampoValorCTe = 0;
    // The instance of an establishment (-1 the running one).
    TDMSPEDPISCofins& Estabelecimento(int Indice);
    // "" for -1, " (Filial n)" for a branch.
    std::string DescricaoFilial(int Indice);
    // The company row of this instance's database.
    struct TEmpresa {
        std::string CNPJ, RazaoSocial, IE, SUFRAMA, UF, IM, Cidade;
        int IBGE = 0;
        char Ramo = 'V';
    };
    const TEmpresa& Empresa() const { return FEmpresa; }

    // ---- The run ----
    efd::TREZoSPEDPisCofins SPED;
    // False when the write failed and the user declined to retry.
    bool Gerar(IProgressoGeracao* Progresso = nullptr);
    void GerarBloco0();
    void GerarBlocoC();
    IProgressoGeracao* Progresso() const { return FPrincipal->FProgresso; }
    // The log line: the time, the time elapsed and the text.
    void RegistrarLog(const std::string& Texto);
    static std::string ArquivoLog();

    // Statements on this instance's database, prepared once, in its
    // read-only transaction.
    db::TIBSQL& Consulta(const char* Chave, const std::string& SQL);
    db::TIBDatabase* Banco() const;

    // ---- Shared look-ups ----
    // The account of a product and CFOP for the register and direction.
    std::string ContaContabil(const std::string& Produto, int CFOP, char Direcao, const std::string& Registro);
    std::string ContaContabilCFOP(int CFOP);
    std::string ContaAnaliticaRegistro(const std::string& Registro, char Direcao);

    // Which zero values of a C481 (PIS) or C485 (Cofins) are written empty,
    // by the register's CST.
    static void SPEDEventsBloco_CBeforeWriteRegistroC481(const efd::TRegistroC481& R, bool& VL_BC, bool& ALIQ,
                                                          bool& QUANT_BC, bool& ALIQ_QUANT, bool& VL);
    static void SPEDEventsBloco_CBeforeWriteRegistroC485(const efd::TRegistroC485& R, bool& VL_BC, bool& ALIQ,
                                                          bool& QUANT_BC, bool& ALIQ_QUANT, bool& VL);

    // Progress: a status with its maximum, and one step.
    void Progredir(const std::string& Status, int Maximo);
    void Avancar();

private:
    void LerEmpresa();
    bool Banco_Conectado() const;
    void GerarRegistros0000();
    void GerarRegistros0150(int Indice);
    void GerarRegistros0190_0200(int Indice);
    void GerarRegistros0450(int Indice);
    void GerarRegistros0500_0600();
    void GerarRegistrosC100(efd::TRegistroC001& C001, efd::TRegistroC010*& C010, int Indice);
    void GerarRegistrosC100Compras(efd::TRegistroC001& C001, efd::TRegistroC010*& C010, int Indice);
    void GerarRegistrosC100Notas(efd::TRegistroC001& C001, efd::TRegistroC010*& C010, int Indice);
    void GerarRegistrosC380(efd::TRegistroC001& C001, efd::TRegistroC010*& C010, int Indice);
    void GerarRegistrosC500(efd::TRegistroC001& C001, efd::TRegistroC010*& C010, int Indice);
    efd::TRegistroC010& C010De(efd::TRegistroC010*& C010, int Indice);
    void ConstruirBloco(char Bloco);

    bool FFilial;
    int FNumeroFilial = 0;
    TDMSPEDPISCofins* FPrincipal;   // the running instance
    TEmpresa FEmpresa;
    db::TIBDatabase* FBanco = nullptr;
    std::unique_ptr<db::TIBDatabase> FBancoProprio;
    std::unique_ptr<db::TIBTransaction> FTransacao;
    std::map<std::string, std::unique_ptr<db::TIBSQL>> FConsultas;
    std::map<int, std::string> FContasCFOP;
    std::map<std::string, std::string> FContasRegistro;
    IProgressoGeracao* FProgresso = nullptr;
};

}  // namespace quarv
