/*
 * Builds the register of people: a main row of PESSOAS joined to its roles, and a data set for
 * each role or detail kept in step with it. The constructor defines the fields and hangs the rules
 * on their events, while the client's select waits for a connection in AoAlterarBancoDados.
 * Scrolling opens the details under the person's code or document, and inserting or editing gives
 * the roles held a row through editarPapeis. AntesGravar drops the rows of roles no longer held,
 * and AntesConfirmar writes the settings kept by person in the same transaction. FCliente holds
 * the client values last accepted, against which the guarded fields compare; FEscrevendoCliente,
 * FCriandoPessoa and FNovoRegistro mute handlers while the program itself writes.
 */
#include "registers/ContatosDados.h"

#include <algorithm>
#include <cmath>

#include "common/Funcoes.h"
#include "common/FuncoesSQL.h"
#include "common/Global.h"
#include "common/Parametro.h"
#include "common/Senhas.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/CadastrosBasicos.h"
#include "framework/CampoEstrangeiroDados.h"
#include "framework/ControlesCadastro.h"
#include "framework/DadosMCadastroQUARV.h"
#include "framework/InterfacesFinanceiro.h"
#include "framework/InterfacesPessoas.h"
#include "framework/InterfacesProdutos.h"
#include "framework/RelatorioDados.h"
#include "platform/db/ConsultaCacheada.h"
#include "platform/db/IBSQL.h"
#include "platform/net/ConsultaCNPJ.h"
#include "platform/os/Process.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FlagGuard.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Hash.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"
#include "registers/BancosDados.h"
#include "registers/CidadesDados.h"
#include "registers/ClassesClienteDados.h"
#include "registers/FuncionariosDados.h"
#include "registers/GruposDados.h"
#include "registers/PaisesDados.h"
#include "registers/PequenosCadastrosDados.h"
#include "registers/PrazosDados.h"

namespace quarv {

using db::TDataSet;
using db::TDataSetState;
using db::TField;
using db::TFieldType;

namespace {

// The refusal text has two uses: field validations throw it, so that the typed value is not
// accepted, while the edit and delete guards show it in a dialog and then stop without an error.
constexpr const char* kSemPermissao = "Autorizador sem permissões suficientes";
constexpr const char* kJaCadastrado = "CPF/CNPJ já cadastrado";
constexpr const char* kCancelado = "Operação cancelada pelo usuário";

// The Active test comes first, so a closed set simply counts as not in edit. Callers rely on that
// to write into a role's row without first asking whether its set was ever opened.
bool emEdicao(const TDataSet& d) { return d.Active() && db::InEditModes(d.State()); }

// A CPF/CNPJ's digits and letters (an alphanumeric CNPJ's), as stored
// unmasked.
std::string letrasDigitos(std::string_view s) { return rtl::CaracteresCPFCNPJ(s); }

// Counts the significant characters and leaves the mask out, so "12.345.678/0001-95" gives 14, the
// same as its unmasked form. Letters count too, which lets an alphanumeric CNPJ also reach the 14
// that the document rules test for.
int digitosCount(std::string_view s) { return static_cast<int>(letrasDigitos(s).size()); }

// The origem is the SQL expression GetSQLPrincipal selects for a field of the main row, so its
// alias must be one of the joins made there. Role and detail sets leave it empty because they have
// a select of their own. A tag of 1 is passed for the columns that key their table.
TField* campo(db::TDataSet& d, const std::string& nome, TFieldType tipo, int tamanho, const std::string& rotulo,
              const std::string& origem = std::string(), int tag = 0, bool obrigatorio = false) {
    TField* f = AdicionarCampo(d, nome, tipo, tamanho, rotulo, tag, obrigatorio);
    if (!origem.empty()) f->Origin = origem;
    return f;
}

// "select a, b from T where X = :X" with its write statements keyed by the chaves.
void definirTabela(db::TIBDataSet& d, const std::string& nome, const std::string& tabela,
                   const std::vector<std::string>& colunas, const std::vector<std::string>& chaves,
                   const std::string& selecao) {
    // Cached updates hold the posted rows in the set until they are applied, so a person given up
    // leaves the table as it was. The selecao may return joined columns for display, but these
    // must stay out of colunas, since the write statements are made from that list.
    d.Name = nome;
    d.SetCachedUpdates(true);
    d.SelectSQL().SetText(selecao);
    DefinirSQLAtualizacao(d, tabela, colunas, chaves);
}

// These five tests are used in two ways: directly on the logged-in user, and as the condition
// handed to SolicitarSupervisor for the person asked to authorise. User and supervisor are thus
// measured by the same rule, and a change to one of them moves both sides.
bool masterOuAlterar1(const TUsuario& u) { return u.Master != 0 || u.AlterarPessoa >= 1; }
// Level 1 is enough to begin editing a person (TabelaPrincipalBeforeEdit). Level 2 is asked for
// the client's situation and for a higher credit limit, through AutorizarAlteracaoCampo, so a user
// of level 1 can edit and still need a supervisor for those fields.
bool masterOuAlterar2(const TUsuario& u) { return u.Master != 0 || u.AlterarPessoa >= 2; }
bool masterOuExcluir(const TUsuario& u) { return u.Master != 0 || u.ExcluirPessoa; }
bool masterOuPadroes(const TUsuario& u) { return u.Master != 0 || u.AlterarPadroesCli; }
bool masterOuOpcoes(const TUsuario& u) { return u.Master != 0 || u.AlterarOpcoesCli; }

// The names carry meaning for definirAnatomia, which takes a column's numeric type from its
// prefix. These 23 and the 24 of colunasVisao are the measures a new row starts with at 0; a
// column added here enters the select, the write statements and that start together.
const char* const kColunasAnatomia[] = {
    "PESO", "ALTURA", "DC_TRICEPS", "DC_ESCAPULAR", "DC_PEITORAL", "DC_TORAXICA", "DC_SUPRAILIACA",
    "DC_ABDOMINAL", "DC_QUADRICEPS", "DC_PANTURRILHA", "PER_PERNA", "PER_COXA", "PER_ABDOMINAL", "PER_ANTEBRACO",
    "PER_BRACO", "LARG_PUNHO", "LARG_UMERO", "LARG_FEMUR", "PERC_GORDURA", "PERC_GORDURA_IDEAL", "PESO_GORDURA",
    "PESO_MAGRO", "PESO_IDEAL"};

// Two distances, two eyes and six measures give 2 x 2 x 6 = 24 names, from VISAO_LONGE_OD_DNP to
// VISAO_PERTO_OE_AD. The list is made again at each call, in the same order.
std::vector<std::string> colunasVisao() {
    std::vector<std::string> r;
    for (const char* distancia : {"LONGE", "PERTO"})
        for (const char* olho : {"OD", "OE"})
            for (const char* medida : {"DNP", "ALT", "EST", "CIL", "EIXO", "AD"})
                r.push_back(std::string("VISAO_") + distancia + "_" + olho + "_" + medida);
    return r;
}

// A key of PIX: 0 CPF, 1 CNPJ, 2 e-mail, 3 mobile, 4 random; -1 none.
int tipoChavePIX(const std::string& chave) {
    // Text made up of digits and document punctuation alone is tried as a CPF or CNPJ; anything
    // with another character goes straight to the later formats. The two validators work on check
    // digits, so an 11-digit mobile number typed without its prefix is no phone key here and is
    // refused unless it happens to be a valid CPF.
    const std::string d = rtl::SomenteNumeros(chave);
    if (d.size() == chave.size() || chave.find_first_not_of("0123456789.-/ ") == std::string::npos) {
        if (rtl::ValidarCPF(chave)) return 0;
        if (rtl::ValidarCNPJ(chave)) return 1;
    }
    if (EmailValido(chave)) return 2;
    // The mobile format is strict: "+55", then area code and number, without spaces or dashes.
    // "+5511987654321" has 14 characters and 13 digits after the plus, so it gives 3; with a blank
    // or hyphen inside, the length or the digit count no longer fits.
    if (chave.size() == 14 && chave.rfind("+55", 0) == 0 && rtl::SomenteNumeros(chave.substr(1)).size() == 13)
        return 3;
    // A GUID: 8-4-4-4-12 hexadecimal digits.
    static const int grupos[] = {8, 4, 4, 4, 12};
    // The length test makes the indexing below valid: 8 + 4 + 4 + 4 + 12 = 32 digits plus 4
    // hyphens is exactly 36, so pos cannot pass the end. For any other length guid starts false
    // and the loop is not entered.
    size_t pos = 0;
    bool guid = chave.size() == 36;
    for (int g = 0; guid && g < 5; ++g) {
        for (int i = 0; i < grupos[g]; ++i, ++pos)
            if (!std::isxdigit(static_cast<unsigned char>(chave[pos]))) guid = false;
        // The hyphen is looked for after the first four groups and not after the last. Testing
        // guid before reading also means that a group with a wrong character ends the walk at the
        // next turn of the outer loop.
        if (g < 4 && guid) guid = chave[pos++] == '-';
    }
    return guid ? 4 : -1;
}

// The position in the list is the code tipoChavePIX returns and the TIPO column stores, so the
// order is part of the stored data. A code outside 0 to 4 gives an empty text instead of reading
// past the array.
const char* nomeTipoPIX(int tipo) {
    static const char* nomes[] = {"CPF", "CNPJ", "E-mail", "Telefone celular", "Chave aleatória"};
    return tipo >= 0 && tipo < 5 ? nomes[tipo] : "";
}

// A key changed: every row of the detail d takes the new code in coluna.
void cascata(db::TIBDataSet& d, const char* coluna, int codigo) {
    // A closed set has no loaded rows to change and is skipped. For an open one the walk moves the
    // cursor, so the record number is taken before it and put back after it; a number of 0 means
    // there was no row to return to.
    if (!d.Active()) return;
    const int recno = d.RecNo();
    for (d.First(); !d.Eof(); d.Next()) {
        // The row is posted inside the loop because the next step leaves it; the new code must be
        // in the set's cache before the cursor moves.
        if (!emEdicao(d)) d.Edit();
        d.FieldByName(coluna)->SetAsInteger(codigo);
        d.Post();
    }
    if (recno > 0) d.SetRecNo(recno);
}

}  // namespace

// ---- Construction ----------------------------------------------------------------

TDMContatos::TDMContatos(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMPessoas(AOwner, BancoDados, ModoInterno) {
    // The order of the definitions matters for definirDetalhes: its definirAnatomia hangs a
    // handler on the CODIGO field of dstClientes, a field that definirCliente must have added by
    // then.
    SetName("DMContatos");
    definirPrincipal();
    definirHistoricos();
    definirCliente();
    definirFuncionario();
    definirDetalhes();
    for (db::TIBDataSet* d : {&dstClientes, &dstAnatomia, &dstAutorizados, &dstImovel, &dstEnderecoImovel,
                              &dstFornecedores, &dstCooperados, &dstTransportadores, &dstVeiculosTransportador,
                              &dstMotoristasTransportador, &dstConvenio, &dstConvenioTaxa, &dstFuncionario,
                              &dstFuncionarioGrupo, &dstEmitentes, &dstContasEmitente, &dstChavesPIX}) {
        // All the role and detail sets run in TRLocal, the transaction AntesConfirmar also hands
        // to GravarConfiguracao, so that their changes are confirmed or undone together. A new
        // role set belongs in this list, or it would run outside that transaction.
        d->SetTransaction(&TRLocal);
        FPapeis.push_back(d);
    }
    TabelaPrincipal.BeforeDelete = [this](TDataSet& d) { TabelaPrincipalBeforeDelete(d); };
}

// The sets are torn down after this body runs. With the flag set, the handlers and openers that
// test it return at once instead of opening role sets again on a module that is going away.
TDMContatos::~TDMContatos() { FDestruindo = true; }

// Adds the fields of the joined main row and then their rules. The order of the fields is the
// order of the columns in GetSQLPrincipal, and each origin's prefix names a join there: PE the
// person, CL the client, FU the employee, FO the supplier and so on. Columns from a joined table
// are for display; what the user changes in a role is stored through that role's own set.
void TDMContatos::definirPrincipal() {
    db::TDataSet& t = TabelaPrincipal;
    AdicionarCamposPessoa(t, {"CODIGO", "SITUACAO", "DATA_CADASTRO", "TIPO_PESSOA", "NOME_RAZAOSOCIAL",
                              "APELIDO_FANTASIA", "CPF_CNPJ", "RG_IE"});
    t.FieldByName("CODIGO")->Required = true;
    t.FieldByName("TIPO_PESSOA")->Required = true;
    t.FieldByName("NOME_RAZAOSOCIAL")->Required = true;
    t.FieldByName("TIPO_PESSOA")->SetDisplayLabel("Tipo");
    t.FieldByName("DATA_CADASTRO")->SetDisplayLabel("Data de Cadastro");
    t.FieldByName("APELIDO_FANTASIA")->SetDisplayLabel("Apelido / Nome de Fantasia");
    campo(t, "TIPO_IE", TFieldType::ftInteger, 0, "Tipo IE", "PE.TIPO_IE");
    AdicionarCamposPessoa(t, {"DOC_ESTRANGEIRO", "IM", "SUFRAMA"});
    t.FieldByName("DOC_ESTRANGEIRO")->SetDisplayLabel("Doc. Estrangeiro");
    t.FieldByName("IM")->SetDisplayLabel("Insc. Municipal");
    t.FieldByName("SUFRAMA")->SetDisplayLabel("Suframa");
    // In the mask, the 0 after the first semicolon keeps the literal dots and hyphen out of the
    // field's value, so SUFRAMA is stored as plain digits.
    t.FieldByName("SUFRAMA")->EditMask = "99.9999.99-9;0;_";
    campo(t, "MATRICULA", TFieldType::ftString, 15, "Matrícula", "FU.MATRICULA");
    AdicionarCamposPessoa(t, {"ENDERECO", "LOGRADOURO", "NUMERO", "COMPLEMENTO", "BAIRRO", "CIDADE", "NOME_CIDADE",
                              "UF", "CEP"});
    t.FieldByName("ENDERECO")->Required = true;
    // These columns are read through the join on PE.ENDERECO and belong to the address. The
    // person's own table holds just the address id, so typing over them here could not be stored;
    // addresses are changed in their own sets.
    for (const char* c : {"LOGRADOURO", "NUMERO", "COMPLEMENTO", "BAIRRO", "CIDADE", "NOME_CIDADE", "UF", "CEP"})
        t.FieldByName(c)->ReadOnly = true;
    campo(t, "REGIAO", TFieldType::ftString, 30, "Região", "CL.REGIAO");
    campo(t, "REFENDERECO", TFieldType::ftMemo, 0, "Referência do endereço", "CL.REFENDERECO");
    AdicionarCamposPessoa(t, {"TELEFONE", "FAX", "CELULAR", "EMAIL", "URL", "CONTATO"});
    campo(t, "TELEFONE_CONTATO", TFieldType::ftString, 30, "Telefone do contato", "FO.TELEFONE_CONTATO");
    campo(t, "CELULAR_CONTATO", TFieldType::ftString, 15, "Celular do contato", "FO.CELULAR_CONTATO");
    campo(t, "EMAIL_CONTATO", TFieldType::ftString, 60, "E-mail do contato", "FO.EMAIL_CONTATO");
    campo(t, "CLASSE", TFieldType::ftInteger, 0, "Classe", "CL.CLASSE");
    campo(t, "DESCCLASSE", TFieldType::ftString, 40, "Classe do cliente", "CC.DESCRICAO");
    AdicionarCamposPessoa(t, {"OBSERVACOES"});
    campo(t, "LIMITE", TFieldType::ftBCD, 4, "Limite R$", "CL.LIMITE");
    campo(t, "TIPO_CONVENIO", TFieldType::ftInteger, 0, "Tipo do convênio", "CV.TIPO");
    campo(t, "SITUACAO_PROMOCIONAL", TFieldType::ftInteger, 0, "Situação promocional", "CV.SITUACAO_PROMOCIONAL");
    campo(t, "BANDEIRA", TFieldType::ftFixedChar, 2, "Bandeira", "CV.BANDEIRA");
    AdicionarCamposPessoa(t, {"SALDO"});
    t.FieldByName("SALDO")->SetDisplayLabel("Saldo R$");
    campo(t, "MAIORCOMPRA", TFieldType::ftBCD, 4, "Maior compra", "CL.MAIORCOMPRA");
    campo(t, "TOTALCOMPRAS", TFieldType::ftBCD, 4, "Total de compras", "CL.TOTALCOMPRAS");
    campo(t, "SITUACAO_CLIENTE", TFieldType::ftFixedChar, 1, "Situação do cliente", "CL.SITUACAO");
    campo(t, "MOTIVO", TFieldType::ftString, 40, "Motivo", "CL.MOTIVO");
    AdicionarCamposPessoa(t, {"ESTADO_CIVIL", "DATA_NASCIMENTO", "LOCAL_NASCIMENTO", "UF_NASCIMENTO",
                              "PAIS_NASCIMENTO"});
    t.FieldByName("ESTADO_CIVIL")->SetDisplayLabel("Estado Civil");
    t.FieldByName("DATA_NASCIMENTO")->SetDisplayLabel("Data de Nascimento");
    t.FieldByName("PAIS_NASCIMENTO")->SetDisplayLabel("Cód. do País de Nascimento");
    campo(t, "NOME_PAIS", TFieldType::ftString, 40, "Nome do País de Nascimento", "PN.NOME");
    campo(t, "NACIONALIDADE", TFieldType::ftString, 20, "Nacionalidade", "PN.NACIONALIDADE");
    AdicionarCamposPessoa(t, {"FILIACAO"});
    campo(t, "RESPONSAVEL", TFieldType::ftString, 120, "Responsável", "CL.RESPONSAVEL");
    campo(t, "INICIORESID", TFieldType::ftDate, 0, "Início da residência", "CL.INICIORESID");
    campo(t, "TIPORESID", TFieldType::ftFixedChar, 1, "Tipo de residência", "CL.TIPORESID");
    campo(t, "DATAADM", TFieldType::ftDate, 0, "Admissão", "FU.DATAADM");
    campo(t, "DATAAFAST", TFieldType::ftDate, 0, "Saída", "FU.DATAAFAST");
    campo(t, "ROTA", TFieldType::ftString, 40, "Rota", "TP.ROTA");
    campo(t, "COMISSAOI", TFieldType::ftFloat, 0, "Comissão de indicação", "PE.COMISSAOI")->DisplayFormat =
        ",0.####%";
    campo(t, "NCONTAREC", TFieldType::ftFixedChar, 1, "Não mostrar em contas a receber", "CL.NCONTAREC");
    for (const char* c : {"EMPNOME", "EMPTELEFONE", "EMPCARGO"})
        campo(t, c, TFieldType::ftString, 120, c, std::string("CL.") + c);
    campo(t, "EMPSALARIO", TFieldType::ftBCD, 4, "Salário", "CL.EMPSALARIO");
    campo(t, "EMPDATAADM", TFieldType::ftDate, 0, "Data de admissão", "CL.EMPDATAADM");
    for (const char* c : {"EMPENDERECO", "EMPCIDADE", "EMPUF", "EMPCEP"})
        campo(t, c, TFieldType::ftString, 50, c, std::string("CL.") + c);
    AdicionarCamposPessoa(t, {"IE_PRODUTOR"});
    t.FieldByName("IE_PRODUTOR")->SetDisplayLabel("Insc. Estadual de Produtor Rural");
    for (const char* c : {"CONJNOME", "CONJCPF", "CONJRG"})
        campo(t, c, TFieldType::ftString, 120, c, std::string("CL.") + c);
    campo(t, "CONJDATANASC", TFieldType::ftDate, 0, "Nascimento do cônjuge", "CL.CONJDATANASC");
    for (const char* c : {"CONJEMPNOME", "CONJEMPTELEFONE", "CONJEMPCARGO"})
        campo(t, c, TFieldType::ftString, 120, c, std::string("CL.") + c);
    campo(t, "CONJEMPSALARIO", TFieldType::ftBCD, 4, "Salário do cônjuge", "CL.CONJEMPSALARIO");
    for (const char* c : {"CONJEMPENDERECO", "CONJEMPCIDADE", "CONJEMPUF", "CONJEMPCEP"})
        campo(t, c, TFieldType::ftString, 50, c, std::string("CL.") + c);
    campo(t, "REFERENCIAS", TFieldType::ftMemo, 0, "Referências", "CL.REFERENCIAS");
    campo(t, "PADFUNCIONARIO", TFieldType::ftInteger, 0, "Vendedor", "CL.PADFUNCIONARIO");
    campo(t, "NOMEFUNC", TFieldType::ftString, 120, "Nome do vendedor", "VP.NOME_RAZAOSOCIAL");
    campo(t, "PADFORMAPAG", TFieldType::ftInteger, 0, "Forma de pagamento", "CL.PADFORMAPAG");
    campo(t, "PADPRAZO", TFieldType::ftInteger, 0, "Prazo", "CL.PADPRAZO");
    campo(t, "DESCPRAZO", TFieldType::ftString, 40, "Descrição do prazo", "PZ.DESCRICAO");
    campo(t, "PADPRECO", TFieldType::ftInteger, 0, "Preço", "CL.PADPRECO");
    campo(t, "DESCPRECO", TFieldType::ftString, 40, "Descrição do preço", "PC.DESCRICAO");
    campo(t, "PADTIPOCOM", TFieldType::ftFixedChar, 1, "Tipo de comissão", "CL.PADTIPOCOM");
    campo(t, "PADPCOMISSAO", TFieldType::ftBCD, 4, "Comissão", "CL.PADPCOMISSAO");
    campo(t, "PADTRIBUTACAO", TFieldType::ftInteger, 0, "Tributação", "CL.PADTRIBUTACAO");
    campo(t, "AVALISTA", TFieldType::ftInteger, 0, "Avalista", "CL.AVALISTA");
    for (const char* c : {"AVALNOME", "AVALCPFCNPJ", "AVALRGINSCEST"})
        campo(t, c, TFieldType::ftString, 120, c, std::string("CL.") + c);
    campo(t, "AVALDATANASC", TFieldType::ftDate, 0, "Nascimento do avalista", "CL.AVALDATANASC");
    for (const char* c : {"AVALFILIACAO", "AVALENDERECO", "AVALEMPNOME", "AVALEMPTELEFONE"})
        campo(t, c, TFieldType::ftString, 120, c, std::string("CL.") + c);
    campo(t, "EXPORTAR", TFieldType::ftFixedChar, 1, "Exportar", "CL.EXPORTAR");
    // Name of the flag, alias of the role's table and label. The flag is computed from the left
    // join, 1 when the role has a row for the person and 0 when it has none, so it is not a stored
    // column: AntesGravar reads it to decide which role rows stay.
    const char* papeis[][3] = {{"CLIENTE", "CL", "Cliente?"},           {"FORNECEDOR", "FO", "Fornecedor?"},
                               {"COOPERADO", "CO", "Cooperado?"},       {"TRANSPORTADOR", "TP", "Transportador?"},
                               {"FUNCIONARIO", "FU", "Funcionário?"}, {"CONVENIO", "CV", "Convênio?"}};
    for (const auto& p : papeis)
        campo(t, p[0], TFieldType::ftInteger, 0, p[2],
              std::string("IIF(") + p[1] + ".CODIGO is null, 0, 1)");
    campo(t, "USUARIO", TFieldType::ftFixedChar, 1, "Usuário", "FU.USUARIO");
    campo(t, "MASTER", TFieldType::ftInteger, 0, "Master", "FU.MASTER");
    campo(t, "VENDEDOR", TFieldType::ftFixedChar, 1, "Vendedor", "FU.VENDEDOR");
    campo(t, "COBRADOR", TFieldType::ftFixedChar, 1, "Cobrador", "FU.COBRADOR");
    campo(t, "INTERMEDIADOR", TFieldType::ftInteger, 0, "Intermediador", "FU.INTERMEDIADOR");
    campo(t, "ALTURA", TFieldType::ftBCD, 4, "Altura", "AN.ALTURA");
    campo(t, "PESO", TFieldType::ftFloat, 0, "Peso", "AN.PESO");
    // Weight divided by the square of the height, and 0 while the height is 0 or missing, so there
    // is no division by zero. With 80 and 1.60 it is 80 / 2.56 = 31.25. The anatomy set repeats
    // the formula to renew the shown value while the measures are typed.
    campo(t, "IMC", TFieldType::ftFloat, 0, "IMC", "IIF(AN.ALTURA > 0, AN.PESO / POWER(AN.ALTURA, 2), 0)")
        ->DisplayFormat = "#0.00";
    for (const char* c : {"MANEQUIM_CABECA", "MANEQUIM_TORAX", "MANEQUIM_PERNAS", "MANEQUIM_PE"})
        campo(t, c, TFieldType::ftFixedChar, 3, c, std::string("AN.") + c);
    // The age is calculated when the row is shown and is not stored, so it follows the store's day
    // given by DiaLojaPadrao rather than the day the person was saved.
    TField* idade = t.AddField("IDADE", TFieldType::ftInteger, 0, db::TFieldKind::fkCalculated);
    idade->SetDisplayLabel("Idade");
    t.OnCalcFields = [this](TDataSet& d) {
        int anos = 0, meses = 0, dias = 0;
        const TField* n = d.FieldByName("DATA_NASCIMENTO");
        if (!n->IsNull()) {
            const rtl::TDateTime hoje = DiaLojaPadrao(FBancoDados);
            // A birth date later than the store's day leaves the years at 0, and the lower bound
            // below keeps a negative result from being shown. A person without a birth date also
            // shows 0.
            if (n->AsDateTime() <= hoje) CalcularIdade(n->AsDateTime(), hoje, anos, meses, dias);
        }
        d.FieldByName("IDADE")->SetAsInteger(std::max(0, anos));
    };
    // Only the person's own columns are written; the role columns go
    // through the role data sets.
    DefinirSQLAtualizacao(TabelaPrincipal, "PESSOAS",
                          {"CODIGO", "APELIDO_FANTASIA", "CELULAR", "CONTATO", "CPF_CNPJ", "DATA_CADASTRO",
                           "DATA_NASCIMENTO", "EMAIL", "ENDERECO", "ESTADO_CIVIL", "FAX", "FILIACAO", "IM",
                           "LOCAL_NASCIMENTO", "NOME_RAZAOSOCIAL", "PAIS_NASCIMENTO", "RG_IE", "SUFRAMA", "TELEFONE",
                           "TIPO_PESSOA", "SITUACAO", "UF_NASCIMENTO", "OBSERVACOES", "URL", "IE_PRODUTOR", "TIPO_IE",
                           "DOC_ESTRANGEIRO", "COMISSAOI"},
                          {"CODIGO"});

    // ---- Field rules of the main row ----
    t.FieldByName("CODIGO")->OnChange = [this](TField& f) { propagarCodigo(f.AsInteger()); };
    // Runs before the new code is accepted, so a code already taken is refused while the role rows
    // still carry the old one. Once it is accepted, OnChange hands it to propagarCodigo.
    t.FieldByName("CODIGO")->OnValidate = [this](TField& f) {
        if (f.IsNull()) return;
        if (!ChavePrincipalDisponivel())
            throw rtl::Exception(rtl::Format("%s '%s' já está cadastrado", {f.DisplayLabel(), f.AsString()}));
    };
    // While a new person is typed, the IE kind follows the person's kind
    // until the user chooses another than that kind's default.
    t.FieldByName("TIPO_PESSOA")->OnChange = [this](TField& f) {
        // For a stored person the IE kind is data the user once confirmed, so changing the
        // person's kind leaves it alone.
        if (TabelaPrincipal.State() != db::TDataSetState::dsInsert) return;
        TField* ie = TabelaPrincipal.FieldByName("TIPO_IE");
        const bool empresa = f.AsString() == "J";
        // A change is made only if TIPO_IE still holds the default of the kind just left. A new
        // person starts as "M" with 9; choosing "J" finds 9 and sets 1, and going back finds 1 and
        // sets 9 again. If the user had picked 2, neither test matches and the 2 stays.
        if (ie->AsInteger() == (empresa ? 9 : 1)) ie->SetAsInteger(empresa ? 1 : 9);
    };
    TField* doc = t.FieldByName("CPF_CNPJ");
    // Whatever is typed or pasted is reduced to its letters and digits and masked again, so the
    // field holds one form of a document. The duplicate search depends on this, as it compares the
    // masked text. A mask left blank becomes an empty text and not a row of punctuation.
    doc->OnSetText = [](TField& f, const std::string& texto) {
        const std::string ld = letrasDigitos(texto);
        f.SetAsString(ld.empty() ? std::string() : FormatarCPFCNPJ(ld));
    };
    // Runs after the validation, so the document is already known to be good. Fourteen characters
    // can only be a CNPJ, and the person becomes "J"; a CPF changes nothing in the kind. The
    // issuer's accounts are keyed by the document and not by the person's code, hence the
    // reopening.
    doc->OnChange = [this](TField& f) {
        if (digitosCount(f.AsString()) == 14 && TabelaPrincipal.FieldByName("TIPO_PESSOA")->AsString() != "J")
            TabelaPrincipal.FieldByName("TIPO_PESSOA")->SetAsString("J");
        AbrirContasEmitente();
    };
    // A person already marked "J" must have 14 characters, so a CPF is refused there even when its
    // check digits are right. Under another kind a CNPJ passes, and OnChange then switches the
    // kind. An empty document is accepted.
    doc->OnValidate = [this](TField& f) {
        const std::string v = f.AsString();
        if (v.empty()) return;
        if (TabelaPrincipal.FieldByName("TIPO_PESSOA")->AsString() == "J" && digitosCount(v) != 14)
            throw rtl::Exception("CNPJ inválido");
        if (!CPFCNPJValido(v)) throw rtl::Exception(rtl::Format("CNPJ/CPF '%s' inválido", {v}));
        if (!CPFCNPJDuplicado()) return;
        TParametros p(FBancoDados);
        // The parameter decides what a repeated document means while it is typed: vaValidar
        // refuses it, vaAvisar warns and accepts it, and with another value nothing is said. For a
        // new person AntesGravar applies the same parameter again, and there the warning becomes a
        // question.
        const int regra = static_cast<int>(p.GetValidarCPFCNPJ());
        if (regra == vaValidar) throw rtl::Exception(kJaCadastrado);
        if (regra == vaAvisar) ui::MessageDlg(kJaCadastrado, ui::mtWarning, ui::mbOK);
    };
    // Here a wrong state registration gives a warning and the value stays, since the state of the
    // main address may still be corrected after it.
    t.FieldByName("RG_IE")->OnValidate = [this](TField&) { ValidarIE(false); };
    for (const char* c : {"TELEFONE", "FAX", "CELULAR", "TELEFONE_CONTATO", "CELULAR_CONTATO"})
        t.FieldByName(c)->OnSetText = [](TField& f, const std::string& texto) {
            // A number of 8 or 9 characters has no area code. Two blanks are put in its place, so
            // that "987654321" becomes "  987654321" and the number itself lines up with those
            // that carry the two digits.
            const int n = rtl::Length(texto);
            f.SetAsString(n == 8 || n == 9 ? "  " + texto : texto);
        };
    // Role coupling: a member is always client and supplier. A role switched
    // on while the person is in edit gets its row (editarPapeis).
    auto semMembro = [this](TField& f) {
        // Switching off client or supplier also ends the membership, because a member must be
        // both. Setting COOPERADO to 0 fires its own handler, which returns at once for 0, so the
        // chain stops there.
        if (f.AsInteger() == 0 && TabelaPrincipal.FieldByName("COOPERADO")->AsInteger() != 0)
            TabelaPrincipal.FieldByName("COOPERADO")->SetAsInteger(0);
    };
    t.FieldByName("CLIENTE")->OnChange = [this, semMembro](TField& f) {
        semMembro(f);
        if (f.AsInteger() != 0) ligarPapel("CLIENTE");
    };
    t.FieldByName("FORNECEDOR")->OnChange = [this, semMembro](TField& f) {
        semMembro(f);
        if (f.AsInteger() != 0) ligarPapel("FORNECEDOR");
    };
    // Switching the member on switches on the two roles it needs, and their handlers make those
    // rows before the member's own. A flag that is already 1 is not written again, so its handler
    // does not run a second time.
    t.FieldByName("COOPERADO")->OnChange = [this](TField& f) {
        if (f.AsInteger() == 0) return;
        if (TabelaPrincipal.FieldByName("CLIENTE")->AsInteger() != 1)
            TabelaPrincipal.FieldByName("CLIENTE")->SetAsInteger(1);
        if (TabelaPrincipal.FieldByName("FORNECEDOR")->AsInteger() != 1)
            TabelaPrincipal.FieldByName("FORNECEDOR")->SetAsInteger(1);
        ligarPapel("COOPERADO");
        GerarMatricula();
    };
    // The employee's row is made first and the registration number proposed after it.
    // GerarMatricula leaves a number already present, so someone who was a member before keeps the
    // same one.
    t.FieldByName("FUNCIONARIO")->OnChange = [this](TField& f) {
        if (f.AsInteger() == 0) return;
        ligarPapel("FUNCIONARIO");
        GerarMatricula();
    };
    // Carrier and agreement have no coupling to the other roles: switching one on makes its row,
    // and switching it off leaves the row until AntesGravar discards it.
    for (const char* papel : {"TRANSPORTADOR", "CONVENIO"})
        t.FieldByName(papel)->OnChange = [this, papel](TField& f) {
            if (f.AsInteger() != 0) ligarPapel(papel);
        };
    // Person situation → client situation.
    t.FieldByName("SITUACAO")->OnChange = [this](TField& f) {
        // FEscrevendoSituacao is set while the client's situation is writing this field, and
        // without the test the two handlers would answer each other. If the client's row is not in
        // edit there is nothing to carry the change to.
        if (FEscrevendoSituacao || !emEdicao(dstClientes)) return;
        TField* s = dstClientes.FieldByName("SITUACAO");
        // A person set to 1 makes the client "I"; back at 0, an "I" becomes "P", while letters
        // such as "V" or "R" are kept. The write passes through the client field's validation, so
        // it can ask for a supervisor and for a note, and a refusal there also refuses the change.
        if (f.AsInteger() == 1 && s->AsString() != "I")
            s->SetAsString("I");
        else if (f.AsInteger() == 0 && s->AsString() == "I")
            s->SetAsString("P");
    };
    // Country of birth.
    t.FieldByName("PAIS_NASCIMENTO")->OnValidate = [this](TField& f) {
        // The country's name is remembered in FNomePais, the text against which NOME_PAIS is
        // compared. It is emptied with the code, so that a name left from before no longer counts
        // as the accepted one.
        if (f.IsNull()) {
            FNomePais.clear();
            return;
        }
        // The countries are the program's table: the one of the last person
        // (every new person's, mostly) is not looked up again.
        if (FPaisLido.Codigo == 0 || FPaisLido.Codigo != f.AsInteger()) {
            // FPaisLido is filled after the country was found, so a code that does not exist
            // throws and leaves the last good one remembered. Its code 0 means that none was read
            // yet.
            if (!FDMPaises->Localizar("CODIGO", f.AsString()) || !ModuloTemRegistro(FDMPaises))
                throw rtl::Exception(rtl::Format("%s '%s' não cadastrado", {f.DisplayLabel(), f.AsString()}));
            const TField* nacionalidade = FDMPaises->TabelaPrincipal.FieldByName("NACIONALIDADE");
            FPaisLido = {f.AsInteger(), FDMPaises->TabelaPrincipal.FieldByName("NOME")->AsString(),
                         nacionalidade->AsString(), nacionalidade->IsNull()};
        }
        // The remembered name is set before the field is written. The write fires the handlers of
        // NOME_PAIS, and because they find the same text they stop there instead of searching the
        // country again.
        FNomePais = FPaisLido.Nome;
        TabelaPrincipal.FieldByName("NOME_PAIS")->SetAsString(FNomePais);
        // An absent nationality is kept apart from an empty one, so that the field ends up null
        // here just as the join would have returned it.
        if (FPaisLido.SemNacionalidade)
            TabelaPrincipal.FieldByName("NACIONALIDADE")->Clear();
        else
            TabelaPrincipal.FieldByName("NACIONALIDADE")->SetAsString(FPaisLido.Nacionalidade);
    };
    // Typing a name is another way to choose the code. If a country is found, setting its code
    // runs the validation above, which renews FNomePais and writes the full name. If none is found
    // the code stays, and the handler below puts the old name back.
    t.FieldByName("NOME_PAIS")->OnValidate = [this](TField& f) {
        if (rtl::SameText(f.AsString(), FNomePais)) return;
        if (FDMPaises->Localizar("NOME", f.AsString(), 2, true) && ModuloTemRegistro(FDMPaises))
            TabelaPrincipal.FieldByName("PAIS_NASCIMENTO")
                ->SetAsInteger(FDMPaises->TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
    };
    // What remains in the field is the name that belongs to the code, whether the search found a
    // new country or not. The nested write carries the remembered text, so the comparison ends the
    // recursion at the second call. The class, seller, term, price, team, city and bank names work
    // by the same pair of handlers.
    t.FieldByName("NOME_PAIS")->OnChange = [this](TField& f) {
        if (!rtl::SameText(f.AsString(), FNomePais)) f.SetAsString(FNomePais);
    };
}

// The fields are made first, because the handlers of ligarBuscasCliente are attached to them by
// name.
void TDMContatos::definirCliente() {
    definirCamposCliente();
    ligarBuscasCliente();
}

// The client row: its fields, its update statements and its life-cycle events.
void TDMContatos::definirCamposCliente() {
    db::TIBDataSet& c = dstClientes;
    campo(c, "CODIGO", TFieldType::ftInteger, 0, "Cliente", "", 1, true);
    campo(c, "SITUACAO", TFieldType::ftFixedChar, 1, "Situação");
    campo(c, "MOTIVO", TFieldType::ftString, 40, "Motivo");
    campo(c, "REFENDERECO", TFieldType::ftMemo, 0, "Referência do endereço");
    campo(c, "TIPORESID", TFieldType::ftFixedChar, 1, "Tipo de residência");
    campo(c, "INICIORESID", TFieldType::ftDate, 0, "Início");
    campo(c, "REGIAO", TFieldType::ftString, 30, "Região");
    campo(c, "RESPONSAVEL", TFieldType::ftString, 120, "Responsável");
    // The purchase totals are shown and not typed; they are also left out of the write statements
    // below, so a save of this register does not overwrite them.
    campo(c, "MAIORCOMPRA", TFieldType::ftBCD, 4, "Maior compra")->ReadOnly = true;
    campo(c, "TOTALCOMPRAS", TFieldType::ftBCD, 4, "Total de compras")->ReadOnly = true;
    campo(c, "LIMITE", TFieldType::ftBCD, 4, "Limite R$")->DisplayFormat = ",0.00";
    // Column name and length; the name also serves as the label. The groups by prefix are the
    // client's job, the spouse with the spouse's job, and the guarantor.
    const std::pair<const char*, int> textos[] = {
        {"EMPNOME", 120}, {"EMPTELEFONE", 30}, {"EMPCARGO", 20}, {"EMPENDERECO", 50}, {"EMPCIDADE", 50},
        {"EMPUF", 2}, {"EMPCEP", 10}, {"CONJNOME", 120}, {"CONJCPF", 14}, {"CONJRG", 20}, {"CONJEMPNOME", 120},
        {"CONJEMPTELEFONE", 30}, {"CONJEMPCARGO", 20}, {"CONJEMPENDERECO", 50}, {"CONJEMPCIDADE", 50},
        {"CONJEMPUF", 2}, {"CONJEMPCEP", 10}, {"AVALNOME", 120}, {"AVALCPFCNPJ", 18}, {"AVALRGINSCEST", 20},
        {"AVALENDERECO", 50}, {"AVALFILIACAO", 80}, {"AVALEMPNOME", 120}, {"AVALEMPTELEFONE", 30}};
    for (const auto& [nome, tam] : textos) campo(c, nome, TFieldType::ftString, tam, nome);
    for (const char* n : {"EMPDATAADM", "CONJDATANASC", "AVALDATANASC"}) campo(c, n, TFieldType::ftDate, 0, n);
    for (const char* n : {"EMPSALARIO", "CONJEMPSALARIO"}) campo(c, n, TFieldType::ftBCD, 4, n);
    campo(c, "REFERENCIAS", TFieldType::ftMemo, 0, "Referências");
    campo(c, "AVALISTA", TFieldType::ftInteger, 0, "Código do avalista");
    campo(c, "CLASSE", TFieldType::ftInteger, 0, "Classe", "", 0, true)->DisplayFormat = "00000";
    campo(c, "PADFUNCIONARIO", TFieldType::ftInteger, 0, "Vendedor")->DisplayFormat = "00000";
    campo(c, "PADFORMAPAG", TFieldType::ftInteger, 0, "Código da forma de pagamento");
    campo(c, "PADPRAZO", TFieldType::ftInteger, 0, "Prazo")->DisplayFormat = "00000";
    campo(c, "PADPRECO", TFieldType::ftInteger, 0, "Preço")->DisplayFormat = "00000";
    campo(c, "PADTIPOCOM", TFieldType::ftFixedChar, 1, "Tipo de comissão");
    campo(c, "PADPCOMISSAO", TFieldType::ftBCD, 4, "Comissão")->DisplayFormat = "##0.##%";
    campo(c, "PADTRIBUTACAO", TFieldType::ftInteger, 0, "Tributação")->DisplayFormat = "00000";
    campo(c, "NCONTAREC", TFieldType::ftFixedChar, 1, "Não mostrar em contas a receber", "", 0, true);
    campo(c, "PERMITIR_OS", TFieldType::ftInteger, 0, "Permitir ordem de serviço");
    campo(c, "EXPORTAR", TFieldType::ftFixedChar, 1, "Exportar");
    campo(c, "MOTIVO_DESON_ICMS", TFieldType::ftInteger, 0, "Motivo da Desoneração");
    campo(c, "PRODUTOR_RURAL", TFieldType::ftInteger, 0, "Produtor rural");
    campo(c, "IMOVEL_ID", TFieldType::ftInteger, 0, "Imóvel");
    campo(c, "DESCRICAO_CLASSE", TFieldType::ftString, 40, "Descrição da classe");
    campo(c, "NOME_FUNCIONARIO", TFieldType::ftString, 120, "Nome do vendedor");
    campo(c, "SIGLA_PADFORMAPAG", TFieldType::ftFixedChar, 3, "Sigla da forma de pagamento");
    campo(c, "DESCRICAO_PADFORMAPAG", TFieldType::ftString, 60, "Forma de Pagamento");
    campo(c, "DESCRICAO_PRAZO", TFieldType::ftString, 40, "Descrição do prazo");
    campo(c, "DESCRICAO_PRECO", TFieldType::ftString, 40, "Descrição do preço");
    campo(c, "DESC_TRIBUTACAO", TFieldType::ftString, 48, "Desc. Tributação");
    campo(c, "PEDIDO_GRAFICO", TFieldType::ftString, 256, "Pedido (gráfico)");
    c.AddField("TEMPO_CIDADE", TFieldType::ftString, 60, db::TFieldKind::fkCalculated)->SetDisplayLabel("Tempo Cidade");
    c.AddField("TEMPO_EMPRESA", TFieldType::ftString, 60, db::TFieldKind::fkCalculated)
        ->SetDisplayLabel("Tempo de Empresa");
    // Both texts give the time elapsed from a stored date to the store's day, so they change with
    // the calendar and are not stored. A missing date gives an empty text.
    c.OnCalcFields = [this](TDataSet& d) {
        for (const auto& [de, para] : {std::pair{"INICIORESID", "TEMPO_CIDADE"}, {"EMPDATAADM", "TEMPO_EMPRESA"}}) {
            const TField* f = d.FieldByName(de);
            d.FieldByName(para)->SetAsString(
                f->IsNull() ? std::string() : DiferencaDatasTexto(f->AsDateTime(), DiaLojaPadrao(FBancoDados)));
        }
    };
    std::vector<std::string> colunas;
    // Picks the columns written to CLIENTES. Calculated fields, the purchase totals and joined
    // descriptions are left out; names that begin with DESC count as descriptions, so a stored
    // column must not be named that way. PEDIDO_GRAFICO is kept in the settings table and saved by
    // AntesConfirmar. A new joined field needs an exclusion here and an expression in
    // AoAlterarBancoDados.
    for (TField* f : c.Fields())
        if (!f->Calculated() && f->FieldName() != "MAIORCOMPRA" && f->FieldName() != "TOTALCOMPRAS" &&
            f->FieldName().find("DESC") != 0 && f->FieldName() != "NOME_FUNCIONARIO" &&
            f->FieldName() != "SIGLA_PADFORMAPAG" && f->FieldName() != "PEDIDO_GRAFICO")
            colunas.push_back(f->FieldName());
    c.Name = "dstClientes";
    c.SetCachedUpdates(true);
    DefinirSQLAtualizacao(c, "CLIENTES", colunas, {"CODIGO"});
    // The select is made when the connection is known (the tax rules'
    // table may not exist yet).

    c.OnNewRecord = [this](TDataSet& d) {
        // A new client row takes its key from the person, since both tables share the code.
        d.FieldByName("CODIGO")->SetAsInteger(codigoPessoa());
        TParametros p(FBancoDados);
        // What was remembered of the previous client is dropped before the defaults go in. The
        // default credit limit becomes the value to compare with, so raising the limit of a new
        // client above it needs the same authorisation as for a stored one.
        FCliente = TValoresCliente{};
        FCliente.Limite = p.GetLimiteCreditoPadrao();
        // The defaults are written through the same fields the user types into. With this flag up,
        // the guarded validations return at once, and no supervisor is asked for values the
        // program itself supplies.
        FEscrevendoCliente = true;
        try {
            d.FieldByName("TIPORESID")->SetAsString("P");
            // An inactive person gets an inactive client from the start, so the two situations
            // agree before either is touched. The other start value is "P".
            d.FieldByName("SITUACAO")->SetAsString(TabelaPrincipal.FieldByName("SITUACAO")->AsInteger() == 1 ? "I" : "P");
            d.FieldByName("NCONTAREC")->SetAsString("N");
            d.FieldByName("PERMITIR_OS")->SetAsInteger(1);
            for (const char* n : {"EMPCIDADE", "CONJEMPCIDADE"}) d.FieldByName(n)->SetAsString(p.GetCidade());
            for (const char* n : {"EMPUF", "CONJEMPUF"}) d.FieldByName(n)->SetAsString(p.GetUF());
            d.FieldByName("EXPORTAR")->SetAsString("S");
            d.FieldByName("LIMITE")->SetAsCurrency(FCliente.Limite);
            d.FieldByName("CONJEMPSALARIO")->SetAsCurrency(rtl::Currency());
            d.FieldByName("EMPSALARIO")->SetAsCurrency(rtl::Currency());
            d.FieldByName("PADTIPOCOM")->Clear();
            d.FieldByName("PADPCOMISSAO")->SetAsFloat(0);
            d.FieldByName("PRODUTOR_RURAL")->SetAsInteger(0);
            // A new client takes the first class (a new database carries
            // one); the user may choose another before saving. Its
            // description comes with it: the class is read once.
            db::ConsultarCacheada(*(FBancoDados ? FBancoDados : GetBancoDados()),
                                  "select first 1 CODIGO, DESCRICAO from CLASSESCLI order by CODIGO", nullptr,
                                  [&](db::TIBSQL& q) {
                                      // Kept before CLASSE is set: the field's validation finds
                                      // the same code in FClasseLida and takes the description
                                      // from there, without a second search.
                                      FClasseLida = {q.Fields(0)->AsInteger(), q.Fields(1)->AsString()};
                                  });
            // If no class was read the code stays at or below 0 and the field is left empty; it is
            // a required field, so the user has to choose a class.
            if (FClasseLida.first > 0) d.FieldByName("CLASSE")->SetAsInteger(FClasseLida.first);
        } catch (...) {
            // The flag must come down on failure as well. If it stayed up, the permission checks
            // on the client's defaults, limit and situation would be skipped for whatever is typed
            // next.
            FEscrevendoCliente = false;
            throw;
        }
        FEscrevendoCliente = false;
        // Later changes of the situation are compared with this letter, so it has to be the one
        // the new row starts with.
        FCliente.Situacao = d.FieldByName("SITUACAO")->AsString();
    };
    // Both events renew what is remembered, because either can bring another client into the row.
    // The guards would otherwise compare a typed value with the defaults of the client shown
    // before.
    c.AfterScroll = [this](TDataSet&) { lembrarCliente(); };
    c.AfterOpen = [this](TDataSet&) { lembrarCliente(); };
    // A rural producer has a property: its row is made when the box is ticked.
    c.FieldByName("PRODUTOR_RURAL")->OnChange = [this](TField& f) {
        // The property is made when the user ticks the box with both client and person in edit.
        // While a new person is being built FCriandoPessoa holds this back, and editarPapeis makes
        // the rows of the roles in its own order.
        if (f.AsInteger() != 0 && emEdicao(dstClientes) && emEdicao(TabelaPrincipal) && !FCriandoPessoa)
            EditarImovel();
    };
}

// Attaches to the client's fields the look-ups, the permission guards and the coupling with the
// person's situation. A validation that throws refuses the typed value, so the order inside them
// is: find the row, ask for permission, and then remember the new value.
void TDMContatos::ligarBuscasCliente() {
    db::TIBDataSet& c = dstClientes;
    // The looked-up codes: exact look-up, the guard, then the description.
    auto guardaNumero = [this](const char* rotulo, int lembrado, int novo, int& destino, bool precoRegra) {
        // The remembered value arrives by copy and is renewed through the reference destino once
        // guardaPadrao has let the change pass; a refusal throws and leaves it as it was.
        if (FEscrevendoCliente) return;
        // A first choice is free and replacing one is guarded: from 0 to 15 nothing is asked, from
        // 12 to 15 guardaPadrao is called. For the price table just a code above 0 counts as
        // chosen; for the others any code other than 0 does.
        const bool definido = precoRegra ? lembrado > 0 : lembrado != 0;
        if (definido && novo != lembrado) guardaPadrao(rotulo, std::to_string(lembrado), std::to_string(novo));
        destino = novo;
    };
    c.FieldByName("CLASSE")->OnValidate = [this](TField& f) {
        // The class is not a guarded default: changing it asks for no permission. Without a class
        // the description is cleared in memory and in the row together, so the two handlers of
        // DESCRICAO_CLASSE see them agree.
        if (f.IsNull()) {
            FCliente.DescricaoClasse.clear();
            dstClientes.FieldByName("DESCRICAO_CLASSE")->Clear();
            return;
        }
        // The class already read for this person is not looked up again.
        if (FClasseLida.first <= 0 || FClasseLida.first != f.AsInteger()) {
            // An unknown class throws before FClasseLida is replaced, so the pair of code and
            // description there stays consistent.
            if (!FDMClasses->Localizar("CODIGO", f.AsString()) || !ModuloTemRegistro(FDMClasses))
                throw rtl::Exception(rtl::Format("%s '%s' não encontrada", {f.DisplayLabel(), f.AsString()}));
            FClasseLida = {f.AsInteger(), FDMClasses->TabelaPrincipal.FieldByName("DESCRICAO")->AsString()};
        }
        // Memory first and field second, as with the country: writing the field fires its
        // handlers, which must already find the new text remembered.
        FCliente.DescricaoClasse = FClasseLida.second;
        dstClientes.FieldByName("DESCRICAO_CLASSE")->SetAsString(FCliente.DescricaoClasse);
    };
    c.FieldByName("DESCRICAO_CLASSE")->OnValidate = [this](TField& f) {
        // The same text, whatever its case, is no search. A different one is looked up by
        // description, and when found the code is set, which brings the exact description with it.
        if (rtl::SameText(f.AsString(), FCliente.DescricaoClasse)) return;
        if (FDMClasses->Localizar("DESCRICAO", f.AsString(), 2, true) && ModuloTemRegistro(FDMClasses))
            dstClientes.FieldByName("CLASSE")->SetAsInteger(FDMClasses->TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
    };
    c.FieldByName("DESCRICAO_CLASSE")->OnChange = [this](TField& f) {
        if (f.AsString() != FCliente.DescricaoClasse) f.SetAsString(FCliente.DescricaoClasse);
    };
    // One row describes a code and the name shown beside it, so that seller, term and price table
    // share the handlers made in the loop below.
    struct TBusca {
        const char* Codigo;
        const char* Descricao;
        const char* Coluna;
        const char* Rotulo;
        const char* NaoEncontrado;
        // Pointers to members of TValoresCliente: the first says which remembered name goes with
        // the code, the second which remembered code. Through FCliente.*b.Lembrada and
        // FCliente.*b.Valor the shared handlers reach the right pair.
        std::string TValoresCliente::*Lembrada;
        int TValoresCliente::*Valor;
        // Chooses the rule of guardaNumero for a value already set: above 0 when true, other than
        // 0 when false.
        bool Preco;
    };
    // A look-up added to this table also needs its branch in the function modulo below, where a
    // code without one ends up at the price tables.
    const TBusca buscas[] = {
        {"PADFUNCIONARIO", "NOME_FUNCIONARIO", "NOME_RAZAOSOCIAL", "Vendedor", "%s '%s' não encontrado",
         &TValoresCliente::NomeFuncionario, &TValoresCliente::Funcionario, false},
        {"PADPRAZO", "DESCRICAO_PRAZO", "DESCRICAO", "Prazo", "%s '%s' não encontrado",
         &TValoresCliente::DescricaoPrazo, &TValoresCliente::Prazo, false},
        {"PADPRECO", "DESCRICAO_PRECO", "DESCRICAO", "Tabela de Preço", "%s '%s' não encontrado",
         &TValoresCliente::DescricaoPreco, &TValoresCliente::Preco, true},
    };
    for (const TBusca& b : buscas) {
        // The module is resolved when a handler runs and not now: the constructor calls this
        // method, and the look-up modules are made later, in DataModuleCreate. The table row is
        // captured by copy because the array ends with this method.
        auto modulo = [this, b]() -> TDMCadastro* {
            if (std::string(b.Codigo) == "PADFUNCIONARIO") return FDMFuncionarios;
            if (std::string(b.Codigo) == "PADPRAZO") return FDMPrazos;
            return FDMPrecos;
        };
        c.FieldByName(b.Codigo)->OnValidate = [this, b, modulo, guardaNumero](TField& f) {
            // An empty code counts as 0 and skips the search, which leaves the description empty.
            // Removing a default is still a change from the remembered value, so it goes through
            // the guard as well.
            const int novo = f.IsNull() ? 0 : f.AsInteger();
            std::string descricao;
            if (novo != 0) {
                TDMCadastro* m = modulo();
                if (!m->Localizar("CODIGO", f.AsString()) || !ModuloTemRegistro(m))
                    throw rtl::Exception(rtl::Format(b.NaoEncontrado, {f.DisplayLabel(), f.AsString()}));
                descricao = m->TabelaPrincipal.FieldByName(b.Coluna)->AsString();
            }
            // Placed after the search, so no supervisor is disturbed for a code that does not
            // exist, and before the description is remembered, so a refusal leaves name and code
            // as they were.
            guardaNumero(b.Rotulo, FCliente.*b.Valor, novo, FCliente.*b.Valor, b.Preco);
            FCliente.*b.Lembrada = descricao;
            dstClientes.FieldByName(b.Descricao)->SetAsString(descricao);
        };
        c.FieldByName(b.Descricao)->OnValidate = [this, b, modulo](TField& f) {
            // Works as for the country's name: the search by text sets the code, and the code's
            // validation writes the full name. The guard applies on this way too, since the code
            // passes through the same validation.
            if (rtl::SameText(f.AsString(), FCliente.*b.Lembrada)) return;
            TDMCadastro* m = modulo();
            if (m->Localizar(b.Coluna, f.AsString(), 2, true) && ModuloTemRegistro(m))
                dstClientes.FieldByName(b.Codigo)->SetAsInteger(m->TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
        };
        c.FieldByName(b.Descricao)->OnChange = [this, b](TField& f) {
            // After an unsuccessful search this puts back the name belonging to the code in force;
            // after a successful one it replaces the typed part with the full name.
            if (f.AsString() != FCliente.*b.Lembrada) f.SetAsString(FCliente.*b.Lembrada);
        };
    }
    c.FieldByName("PADFORMAPAG")->OnValidate = [this, guardaNumero](TField& f) {
        const int novo = f.IsNull() ? 0 : f.AsInteger();
        std::string sigla, descricao;
        if (novo != 0) {
            // The module exists only where the finance services are available. Without it any code
            // other than 0 is refused, because nothing can confirm it, while clearing the field
            // still works.
            if (!FDMFormaPagamento || !FDMFormaPagamento->Localizar("CODIGO", f.AsString()) ||
                !ModuloTemRegistro(FDMFormaPagamento))
                throw rtl::Exception(rtl::Format("%s '%s' não cadastrado", {f.DisplayLabel(), f.AsString()}));
            sigla = FDMFormaPagamento->TabelaPrincipal.FieldByName("SIGLA")->AsString();
            descricao = FDMFormaPagamento->TabelaPrincipal.FieldByName("DESCRICAO")->AsString();
        }
        guardaNumero("Forma de Pagamento", FCliente.FormaPagamento, novo, FCliente.FormaPagamento, false);
        // Abbreviation and description are remembered before either field is written, so the
        // handler of the abbreviation finds its own text and does not search the code again.
        FCliente.SiglaFormaPagamento = sigla;
        FCliente.DescricaoFormaPagamento = descricao;
        dstClientes.FieldByName("SIGLA_PADFORMAPAG")->SetAsString(sigla);
        dstClientes.FieldByName("DESCRICAO_PADFORMAPAG")->SetAsString(descricao);
    };
    c.FieldByName("SIGLA_PADFORMAPAG")->OnValidate = [this](TField& f) {
        // The column has a fixed width of 3, so its text may come padded with blanks; both sides
        // are trimmed or "CH" and "CH " would count as a change.
        if (rtl::SameText(rtl::Trim(f.AsString()), rtl::Trim(FCliente.SiglaFormaPagamento))) return;
        if (rtl::Trim(f.AsString()).empty()) {
            // An emptied abbreviation removes the payment method itself. An unknown one is refused
            // with a message, unlike the names of seller or term, which just return to the old
            // text.
            dstClientes.FieldByName("PADFORMAPAG")->Clear();
            return;
        }
        if (!FDMFormaPagamento || !FDMFormaPagamento->Localizar("SIGLA", rtl::Trim(f.AsString())) ||
            !ModuloTemRegistro(FDMFormaPagamento))
            throw rtl::Exception(rtl::Format("%s '%s' não encontrada", {f.DisplayLabel(), f.AsString()}));
        dstClientes.FieldByName("PADFORMAPAG")
            ->SetAsInteger(FDMFormaPagamento->TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
    };
    c.FieldByName("PADTRIBUTACAO")->OnChange = [this](TField& f) {
        // With no TRIBUTACOES table in the database there is no description to read, and the code
        // is kept as typed. FTributacoesExiste is found out once per connection in
        // AoAlterarBancoDados.
        if (f.IsNull() || FTributacoesExiste != 1) return;
        std::string descricao;
        bool achou = false;
        ConsultarLinhas(
            "select DESCRICAO from TRIBUTACOES where CODIGO = :CODIGO",
            [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(f.AsInteger()); },
            [&](db::TIBSQL& q) {
                descricao = q.Fields(0)->AsString();
                achou = true;
            },
            FBancoDados);
        // The description is replaced only if the code was found; an unknown code is accepted and
        // leaves the text that was there.
        if (achou) dstClientes.FieldByName("DESC_TRIBUTACAO")->SetAsString(descricao);
    };
    c.FieldByName("PADTIPOCOM")->OnValidate = [this](TField& f) {
        if (FEscrevendoCliente) return;
        const std::string novo = rtl::Trim(f.AsString());
        // The first choice of a commission type is free, and so is typing the same letter in
        // another case. Replacing or clearing a type already chosen is treated as a change of the
        // client's defaults and needs that permission.
        if (!FCliente.TipoComissao.empty() && !rtl::SameText(novo, FCliente.TipoComissao)) {
            const std::string texto = rtl::Format(
                "Alteração de padrão de cliente. \"Tipo de Comissão\" de \"%s\" para \"%s\". Cliente: %5.5d - %s",
                {FCliente.TipoComissao, novo, codigoPessoa(), campoTexto("NOME_RAZAOSOCIAL")});
            if (!masterOuPadroes(Usuario)) {
                const int a = SolicitarSupervisor(texto, masterOuPadroes);
                if (a < 1) throw rtl::Exception(kSemPermissao);
                // The supervisor's code is kept for the record of the change. It is set after the
                // answer was accepted, so a refusal does not leave a name there.
                FSupervisor = a;
            }
        }
        FCliente.TipoComissao = novo;
    };
    c.FieldByName("PADTIPOCOM")->OnChange = [this](TField& f) {
        // With type "P" the client's own percentage does not apply and goes to 0. The flag is
        // raised around the write, so that this consequence of the choice does not ask for a
        // second authorisation as a change of the commission.
        if (rtl::Trim(f.AsString()) != "P") return;
        FCliente.Comissao = 0;
        FEscrevendoCliente = true;
        dstClientes.FieldByName("PADPCOMISSAO")->SetAsFloat(0);
        FEscrevendoCliente = false;
    };
    c.FieldByName("PADPCOMISSAO")->OnValidate = [this](TField& f) {
        if (FEscrevendoCliente) return;
        const double novo = f.AsFloat();
        TParametros p(FBancoDados);
        const double maximo = p.GetComissaoMaximaPorVenda();
        // The maximum binds every user but a master, and a supervisor is not offered here. A
        // parameter of 0 means no maximum: with 5, typing 6 is refused; with 0, it goes on to the
        // next rule.
        if (!Usuario.Master && maximo != 0 && novo > maximo)
            throw rtl::Exception("Comissão superior à máxima permitida!");
        // Within the maximum, a first percentage is free, while a change of one already set needs
        // the permission for client defaults. From 0 to 3 nothing is asked; from 3 to 4 a
        // supervisor is, unless the user holds that right.
        if (FCliente.Comissao != 0 && novo != FCliente.Comissao && !masterOuPadroes(Usuario)) {
            const std::string texto = rtl::Format(
                "Alteração de padrão de cliente. \"Comissão\" de %f%% para %f%%. Cliente: %5.5d - %s",
                {FCliente.Comissao, novo, codigoPessoa(), campoTexto("NOME_RAZAOSOCIAL")});
            const int a = SolicitarSupervisor(texto, masterOuPadroes);
            if (a < 1) throw rtl::Exception(kSemPermissao);
            FSupervisor = a;
        }
        FCliente.Comissao = novo;
    };
    c.FieldByName("LIMITE")->OnValidate = [this](TField& f) {
        if (FEscrevendoCliente) return;
        const rtl::Currency novo = f.AsCurrency();
        // Lowering the limit is free and raising it is guarded. With 1,000 remembered, 1,500 asks
        // for authorisation and 800 does not; but once 800 is accepted it becomes the value to
        // beat, so going back to 1,000 asks.
        if (novo > FCliente.Limite) AutorizarAlteracaoCampo(f, f.DisplayText());
    };
    // Remembers the limit after it was accepted. It is done here rather than in the validation,
    // where a refused value could be remembered as if it had been granted.
    c.FieldByName("LIMITE")->OnChange = [this](TField& f) {
        if (!FEscrevendoCliente) FCliente.Limite = f.AsCurrency();
    };
    c.FieldByName("SITUACAO")->OnValidate = [this](TField& f) {
        if (FEscrevendoCliente) return;
        // The text may be a whole description, of which the first letter is the situation. Equal
        // letters end here, so choosing the same situation again asks for neither permission nor
        // note.
        const std::string letra = rtl::Copy(f.AsString(), 1, 1);
        if (letra == FCliente.Situacao) return;
        // The authorisation comes before the note, so a user who is refused is not made to write
        // one first. Either of them can throw, and then the old situation stands.
        AutorizarAlteracaoCampo(f, letra);
        observacaoSituacao(letra);
    };
    c.FieldByName("SITUACAO")->OnChange = [this](TField& f) {
        const std::string letra = rtl::Copy(f.AsString(), 1, 1);
        // Remembered even when the person is not in edit, because the next comparison in the
        // validation above needs the letter actually in the row.
        FCliente.Situacao = letra;
        if (!emEdicao(TabelaPrincipal)) return;
        const int pessoa = letra == "I" ? 1 : 0;
        TField* s = TabelaPrincipal.FieldByName("SITUACAO");
        // The person knows only active (0) and inactive (1), so "N", "P", "R" and "V" all give 0.
        // A null is written as well, to leave a definite value.
        if (s->AsInteger() != pessoa || s->IsNull()) {
            // Tells the person's handler that this write comes from the client. Without it, that
            // handler would try to translate the 0 or 1 back into a letter. The flag is lowered on
            // failure too, or later changes of the person would no longer reach the client.
            FEscrevendoSituacao = true;
            try {
                s->SetAsInteger(pessoa);
            } catch (...) {
                FEscrevendoSituacao = false;
                throw;
            }
            FEscrevendoSituacao = false;
        }
    };
    c.FieldByName("NCONTAREC")->OnValidate = [this](TField& f) {
        if (FEscrevendoCliente) return;
        const std::string novo = f.AsString();
        // The option is guarded by the right to change client options, apart from the one for the
        // defaults. Compared without regard to case, so "n" over "N" is no change and asks
        // nothing.
        if (rtl::SameText(novo, FCliente.NaoContaReceber)) return;
        if (!masterOuOpcoes(Usuario)) {
            const int a = SolicitarSupervisor("Alterar opções do cliente. \"Não mostrar em contas a receber\" de " +
                                                  FCliente.NaoContaReceber + " para " + novo,
                                              masterOuOpcoes);
            if (a < 1) throw rtl::Exception(kSemPermissao);
            FSupervisor = a;
        }
        FCliente.NaoContaReceber = novo;
    };
    c.FieldByName("NCONTAREC")->OnChange = [this](TField& f) {
        // Brings the text to the form remembered: an "n" accepted as equal to "N" is stored as "N"
        // again.
        if (!FEscrevendoCliente && f.AsString() != FCliente.NaoContaReceber) f.SetAsString(FCliente.NaoContaReceber);
    };
}

// Defines the employee's row and the groups the employee belongs to. The groups are a set of their
// own under the same code, opened again by the scroll handler below, and changed through
// DefinirGrupo.
void TDMContatos::definirFuncionario() {
    db::TIBDataSet& f = dstFuncionario;
    campo(f, "CODIGO", TFieldType::ftInteger, 0, "Funcionário", "", 1, true);
    campo(f, "MATRICULA", TFieldType::ftString, 15, "Matrícula");
    campo(f, "DATAADM", TFieldType::ftDate, 0, "Admissão");
    campo(f, "DATAAFAST", TFieldType::ftDate, 0, "Saída");
    campo(f, "SALARIO", TFieldType::ftBCD, 4, "Salário R$")->DisplayFormat = ",0.00";
    campo(f, "CARGO", TFieldType::ftString, 20, "Cargo");
    campo(f, "CONJNOME", TFieldType::ftString, 120, "Cônjuge");
    campo(f, "QUANTFILHOS", TFieldType::ftInteger, 0, "Filhos");
    campo(f, "USUARIO", TFieldType::ftFixedChar, 1, "Usuário");
    campo(f, "MASTER", TFieldType::ftInteger, 0, "Master");
    // Holds the hash made by GerarNovaSenha and not the password, so it is kept out of the grids.
    campo(f, "SENHA", TFieldType::ftString, 160, "Senha")->Visible = false;
    campo(f, "VENDEDOR", TFieldType::ftFixedChar, 1, "Vendedor");
    campo(f, "COBRADOR", TFieldType::ftFixedChar, 1, "Cobrador");
    campo(f, "INTERMEDIADOR", TFieldType::ftInteger, 0, "Intermediador");
    campo(f, "EQUIPE", TFieldType::ftInteger, 0, "Equipe");
    for (const char* c : {"COMISSAOV", "COMISSAOP", "COMISSAOPR", "COMISSAOVD", "COMISSAOPD", "COMISSAOPRD",
                          "COMISSAOS", "COMISSAOC"})
        campo(f, c, TFieldType::ftFloat, 0, c)->DisplayFormat = ",0.##%";
    campo(f, "NOME_EQUIPE", TFieldType::ftString, 30, "Equipe");
    std::vector<std::string> colunas;
    std::string sel = "select ";
    for (TField* c : f.Fields()) {
        // The team's name comes from the join and is not a column of FUNCIONARIOS, so it must stay
        // out of the write statements. The columns added here end with a comma, and the name is
        // put after the last one when the select is completed.
        if (c->FieldName() == "NOME_EQUIPE") continue;
        colunas.push_back(c->FieldName());
        sel += "FU." + c->FieldName() + ", ";
    }
    definirTabela(f, "dstFuncionario", "FUNCIONARIOS", colunas, {"CODIGO"},
                  sel + "EQ.NOME_EQUIPE\nfrom FUNCIONARIOS FU\n"
                        "left join EQUIPES_FUNCIONARIOS EQ on (EQ.CODIGO = FU.EQUIPE)\nwhere FU.CODIGO = :CODIGO");
    f.OnNewRecord = [this](TDataSet& d) {
        d.FieldByName("CODIGO")->SetAsInteger(codigoPessoa());
        // The admission starts as the server's date, so that a station with a wrong clock does not
        // leave its own.
        d.FieldByName("DATAADM")->SetAsDateTime(DataHoraServidor(FBancoDados));
        // Only a master (or the first-run user) makes a new user of the
        // system; nobody gets a password that an empty text matches.
        d.FieldByName("USUARIO")->SetAsString(Usuario.Codigo == -1 || Usuario.Master ? "S" : "N");
        d.FieldByName("VENDEDOR")->SetAsString("S");
        d.FieldByName("COBRADOR")->SetAsString("S");
        // The user code -1 stands for the first run, when there is nobody yet to grant rights: the
        // employee made then becomes a master, and those made later start without that right.
        d.FieldByName("MASTER")->SetAsInteger(Usuario.Codigo == -1 ? 1 : 0);
        d.FieldByName("SENHA")->Clear();
        d.FieldByName("INTERMEDIADOR")->SetAsInteger(0);
        for (const char* c : {"COMISSAOV", "COMISSAOP", "COMISSAOPR", "COMISSAOVD", "COMISSAOPD", "COMISSAOPRD",
                              "COMISSAOS", "COMISSAOC"})
            d.FieldByName(c)->SetAsFloat(0);
    };
    f.AfterScroll = [this](TDataSet& d) {
        // The groups are not needed in internal mode, and while the module is being destroyed they
        // must not be opened again.
        if (FDestruindo || FModoInterno) return;
        FNomeEquipe = d.IsEmpty() ? std::string() : d.FieldByName("NOME_EQUIPE")->AsString();
        // Opened by the person's code and not read again for the same one. For a set without a row
        // the name remembered above is empty, so the team's handlers do not compare with the
        // previous employee's.
        abrirDaPessoa(dstFuncionarioGrupo, "FUNCIONARIO");
    };
    // Opening a set may put another employee in the row without a scroll being noticed, so the
    // same handler answers both events.
    f.AfterOpen = f.AfterScroll;
    f.FieldByName("CODIGO")->OnChange = [this](TField& c) {
        // The employee's code is part of the key of the group rows, so they must follow a change
        // of it or they would stay with the old code.
        if (!dstFuncionarioGrupo.Active()) return;
        for (dstFuncionarioGrupo.First(); !dstFuncionarioGrupo.Eof(); dstFuncionarioGrupo.Next()) {
            dstFuncionarioGrupo.Edit();
            dstFuncionarioGrupo.FieldByName("FUNCIONARIO")->SetAsInteger(c.AsInteger());
            dstFuncionarioGrupo.Post();
        }
    };
    f.FieldByName("EQUIPE")->OnValidate = [this](TField& c) {
        if (c.IsNull()) {
            FNomeEquipe.clear();
            dstFuncionario.FieldByName("NOME_EQUIPE")->Clear();
            return;
        }
        // The same scheme as the client's look-ups, without a permission guard: an unknown team is
        // refused, and the name is remembered before it is written so that its handlers stop at an
        // equal text.
        if (!FDMEquipes->Localizar("CODIGO", c.AsString()) || !ModuloTemRegistro(FDMEquipes))
            throw rtl::Exception(rtl::Format("%s '%s' não cadastrada", {c.DisplayLabel(), c.AsString()}));
        FNomeEquipe = FDMEquipes->TabelaPrincipal.FieldByName("NOME_EQUIPE")->AsString();
        dstFuncionario.FieldByName("NOME_EQUIPE")->SetAsString(FNomeEquipe);
    };
    f.FieldByName("NOME_EQUIPE")->OnValidate = [this](TField& c) {
        if (rtl::SameText(c.AsString(), FNomeEquipe)) return;
        if (FDMEquipes->Localizar("NOME_EQUIPE", c.AsString(), 2, true) && ModuloTemRegistro(FDMEquipes))
            dstFuncionario.FieldByName("EQUIPE")->SetAsInteger(FDMEquipes->TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
    };
    f.FieldByName("NOME_EQUIPE")->OnChange = [this](TField& c) {
        if (c.AsString() != FNomeEquipe) c.SetAsString(FNomeEquipe);
    };

    db::TIBDataSet& g = dstFuncionarioGrupo;
    campo(g, "FUNCIONARIO", TFieldType::ftInteger, 0, "Funcionário", "", 1, true);
    campo(g, "GRUPO", TFieldType::ftFixedChar, 1, "Grupo", "", 1, true);
    campo(g, "DESCRICAO", TFieldType::ftString, 40, "Descrição");
    // Both stored columns form the key, so a membership is either there or not and has nothing
    // else to change. The description comes from GRUPOS through the join and is not written.
    definirTabela(g, "dstFuncionarioGrupo", "FUNCIONARIO_GRUPO", {"FUNCIONARIO", "GRUPO"}, {"FUNCIONARIO", "GRUPO"},
                  "select FG.FUNCIONARIO, FG.GRUPO, GR.DESCRICAO\nfrom FUNCIONARIO_GRUPO FG\n"
                  "inner join GRUPOS GR on (GR.CODIGO = FG.GRUPO)\nwhere FG.FUNCIONARIO = :FUNCIONARIO");
}

// Runs after definirCliente, on whose fields the anatomy part relies.
void TDMContatos::definirDetalhes() {
    definirPapeis();
    definirVeiculosMotoristas();
    definirAnatomia();
    definirAutorizados();
    definirImovel();
    definirEmitentes();
    definirChavesPIX();
}

void TDMContatos::definirPapeis() {
    // Suppliers, members, carriers, agreement.
    campo(dstFornecedores, "CODIGO", TFieldType::ftInteger, 0, "Fornecedor", "", 1, true);
    campo(dstFornecedores, "TELEFONE_CONTATO", TFieldType::ftString, 30, "Telefone do contato");
    campo(dstFornecedores, "CELULAR_CONTATO", TFieldType::ftString, 15, "Celular do contato");
    campo(dstFornecedores, "EMAIL_CONTATO", TFieldType::ftString, 60, "E-mail do contato");
    campo(dstFornecedores, "OBSERVACOES", TFieldType::ftMemo, 0, "Observações");
    const std::vector<std::string> fo = {"CODIGO", "TELEFONE_CONTATO", "CELULAR_CONTATO", "EMAIL_CONTATO",
                                         "OBSERVACOES"};
    // The select returns just the stored columns here, so one list serves for reading and writing.
    // Its parameter must be called CODIGO, the name by which the role openers pass the person's
    // code.
    definirTabela(dstFornecedores, "dstFornecedores", "FORNECEDORES", fo, {"CODIGO"},
                  "select CODIGO, TELEFONE_CONTATO, CELULAR_CONTATO, EMAIL_CONTATO, OBSERVACOES from FORNECEDORES "
                  "where CODIGO = :CODIGO");
    campo(dstCooperados, "CODIGO", TFieldType::ftInteger, 0, "Cooperado", "", 1, true);
    campo(dstCooperados, "MATRICULA", TFieldType::ftString, 15, "Matrícula");
    campo(dstCooperados, "DATA_ADMISSAO", TFieldType::ftDate, 0, "Admissão");
    campo(dstCooperados, "DATA_SAIDA", TFieldType::ftDate, 0, "Saída");
    campo(dstCooperados, "MOTIVO_SAIDA", TFieldType::ftString, 40, "Motivo da saída");
    definirTabela(dstCooperados, "dstCooperados", "COOPERADOS",
                  {"CODIGO", "MATRICULA", "DATA_ADMISSAO", "DATA_SAIDA", "MOTIVO_SAIDA"}, {"CODIGO"},
                  "select CODIGO, MATRICULA, DATA_ADMISSAO, DATA_SAIDA, MOTIVO_SAIDA from COOPERADOS where CODIGO = "
                  ":CODIGO");
    campo(dstTransportadores, "CODIGO", TFieldType::ftInteger, 0, "Transportador", "", 1, true);
    campo(dstTransportadores, "RNTRC", TFieldType::ftString, 20, "RNTRC");
    campo(dstTransportadores, "ROTA", TFieldType::ftString, 40, "Rota");
    definirTabela(dstTransportadores, "dstTransportadores", "TRANSPORTADORES", {"CODIGO", "RNTRC", "ROTA"},
                  {"CODIGO"}, "select CODIGO, RNTRC, ROTA from TRANSPORTADORES where CODIGO = :CODIGO");
    campo(dstConvenio, "CODIGO", TFieldType::ftInteger, 0, "Convênio", "", 1, true);
    campo(dstConvenio, "TIPO", TFieldType::ftInteger, 0, "Tipo do convênio");
    campo(dstConvenio, "SITUACAO_PROMOCIONAL", TFieldType::ftInteger, 0, "Situação promocional");
    campo(dstConvenio, "BANDEIRA", TFieldType::ftFixedChar, 2, "Bandeira");
    definirTabela(dstConvenio, "dstConvenio", "CONVENIO", {"CODIGO", "TIPO", "SITUACAO_PROMOCIONAL", "BANDEIRA"},
                  {"CODIGO"},
                  "select CODIGO, TIPO, SITUACAO_PROMOCIONAL, BANDEIRA from CONVENIO where CODIGO = :CODIGO");
    // In these tables the row has the person's code as its key, so a new row needs nothing more to
    // belong to the person.
    for (db::TIBDataSet* d : {&dstFornecedores, &dstCooperados, &dstTransportadores})
        d->OnNewRecord = [this](TDataSet& r) { r.FieldByName("CODIGO")->SetAsInteger(codigoPessoa()); };
    dstConvenio.OnNewRecord = [this](TDataSet& r) {
        r.FieldByName("CODIGO")->SetAsInteger(codigoPessoa());
        r.FieldByName("TIPO")->SetAsInteger(1);
        r.FieldByName("SITUACAO_PROMOCIONAL")->SetAsInteger(-1);
    };
    // The fees carry the agreement's code in their key and follow it when it changes, which
    // happens when propagarCodigo writes a new code into the row in edit.
    dstConvenio.FieldByName("CODIGO")->OnChange = [this](TField& f) {
        cascata(dstConvenioTaxa, "CODIGO", f.AsInteger());
    };
    // Drivers and vehicles belong to the carrier by code. Rows already loaded are changed one
    // after another; the sets that are not open have nothing in the cache to change.
    dstTransportadores.FieldByName("CODIGO")->OnChange = [this](TField& f) {
        cascata(dstMotoristasTransportador, "CODIGO", f.AsInteger());
        cascata(dstVeiculosTransportador, "CODIGO", f.AsInteger());
    };

    // Agreement fees.
    campo(dstConvenioTaxa, "CODIGO", TFieldType::ftInteger, 0, "Convênio", "", 1, true);
    campo(dstConvenioTaxa, "NUM_PARCELAS", TFieldType::ftInteger, 0, "Núm. Parcelas", "", 1, true);
    campo(dstConvenioTaxa, "TAXA_ADM", TFieldType::ftFloat, 0, "Taxa adm.")->DisplayFormat = ",0.####%";
    // AbrirConvenio depends on this order: it takes the last row for the largest number of
    // instalments.
    definirTabela(dstConvenioTaxa, "dstConvenioTaxa", "CONVENIO_TAXA", {"CODIGO", "NUM_PARCELAS", "TAXA_ADM"},
                  {"CODIGO", "NUM_PARCELAS"},
                  "select CODIGO, NUM_PARCELAS, TAXA_ADM from CONVENIO_TAXA where CODIGO = :CODIGO order by "
                  "NUM_PARCELAS");
    dstConvenioTaxa.OnNewRecord = [this](TDataSet& r) {
        r.FieldByName("CODIGO")->SetAsInteger(codigoPessoa());
        // Proposes the number of instalments after the largest one seen: an agreement without fees
        // starts at 1, and one with 1, 2 and 6 proposes 7. The user may type another, and the
        // handler below then takes it into account if it is larger.
        r.FieldByName("NUM_PARCELAS")->SetAsInteger(FMaiorParcela + 1);
        r.FieldByName("TAXA_ADM")->SetAsFloat(0);
    };
    dstConvenioTaxa.AfterPost = [this](TDataSet& r) {
        FMaiorParcela = std::max(FMaiorParcela, r.FieldByName("NUM_PARCELAS")->AsInteger());
    };
}

void TDMContatos::definirVeiculosMotoristas() {
    // Vehicles and drivers: vehicles keyed by (CODIGO, PLACA), drivers by
    // (CODIGO, CPF) so that one row changes only itself.
    db::TIBDataSet& v = dstVeiculosTransportador;
    campo(v, "CODIGO", TFieldType::ftInteger, 0, "Transportador", "", 1, true);
    // Six letters or digits and an optional digit, which takes in the seven-character plates of
    // both the older and the newer pattern. The 0 in the mask keeps the value free of literals.
    // The plate is part of the key.
    campo(v, "PLACA", TFieldType::ftFixedChar, 8, "Placa", "", 1, true)->EditMask = "AAAAAA9;0;_";
    campo(v, "RENAVAM", TFieldType::ftString, 11, "RENAVAM");
    for (const char* c : {"TARA", "CAPACIDADE_KG", "CAPACIDADE_M3", "PROPRIEDADE", "TIPO_VEICULO", "TIPO_RODADO",
                          "TIPO_CARROCERIA"})
        campo(v, c, TFieldType::ftInteger, 0, c);
    campo(v, "UF", TFieldType::ftFixedChar, 2, "UF");
    campo(v, "CPFCNPJ_PROPRIETARIO", TFieldType::ftString, 18, "CPF/CNPJ do proprietário");
    campo(v, "RNTRC_PROPRIETARIO", TFieldType::ftString, 20, "RNTRC do proprietário");
    campo(v, "NOME_PROPRIETARIO", TFieldType::ftString, 120, "Nome do proprietário");
    campo(v, "IE_PROPRIETARIO", TFieldType::ftString, 20, "IE do proprietário");
    campo(v, "UF_PROPRIETARIO", TFieldType::ftFixedChar, 2, "UF do proprietário");
    campo(v, "TIPO_PROPRIEDADE", TFieldType::ftInteger, 0, "Tipo");
    std::vector<std::string> colv;
    std::string selv = "select ";
    // Select and write list are both made from the defined fields, so a column added above is read
    // and written without further change. The comma is put before each name but the first: the
    // list already has one entry when the first is added.
    for (TField* f : v.Fields()) {
        colv.push_back(f->FieldName());
        selv += (colv.size() > 1 ? ", " : "") + f->FieldName();
    }
    definirTabela(v, "dstVeiculosTransportador", "TRANSPORTADORES_VEICULOS", colv, {"CODIGO", "PLACA"},
                  selv + " from TRANSPORTADORES_VEICULOS where CODIGO = :CODIGO");
    v.OnNewRecord = [this](TDataSet& r) {
        r.FieldByName("CODIGO")->SetAsInteger(codigoPessoa());
        for (const char* c : {"TARA", "CAPACIDADE_KG", "CAPACIDADE_M3", "PROPRIEDADE", "TIPO_VEICULO", "TIPO_CARROCERIA"})
            r.FieldByName(c)->SetAsInteger(0);
        // A code the manifest's road modal accepts for a tractor (it has no
        // "not applicable"): 6 "Outros" until the user chooses.
        r.FieldByName("TIPO_RODADO")->SetAsInteger(6);
        TParametros p(FBancoDados);
        // The plate's state starts as the company's own, the likeliest one; the owner's state is
        // left empty.
        r.FieldByName("UF")->SetAsString(p.GetUF());
    };
    auto formatarDocumento = [](TField& f, const std::string& texto) {
        // Text without letters or digits makes the field null, so that a mask left blank reads as
        // no document and the validations, which let null pass, do not refuse it. The owner of a
        // vehicle and a driver share this handler.
        if (letrasDigitos(texto).empty())
            f.Clear();
        else
            f.SetAsString(FormatarCPFCNPJ(texto));
    };
    v.FieldByName("CPFCNPJ_PROPRIETARIO")->OnSetText = formatarDocumento;
    v.FieldByName("CPFCNPJ_PROPRIETARIO")->OnValidate = [](TField& f) {
        // Runs on the text already reduced and masked by the handler above. No document is
        // allowed; one that is present must have right check digits.
        if (!f.IsNull() && !CPFCNPJValido(f.AsString()))
            throw rtl::Exception(rtl::Format("CPF/CNPJ '%s' inválido", {f.AsString()}));
    };
    db::TIBDataSet& m = dstMotoristasTransportador;
    campo(m, "CODIGO", TFieldType::ftInteger, 0, "Transportador", "", 1, true);
    campo(m, "CPF", TFieldType::ftString, 14, "CPF do Motorista", "", 1, true);
    campo(m, "NOME", TFieldType::ftString, 120, "Nome");
    definirTabela(m, "dstMotoristasTransportador", "TRANSPORTADORES_MOTORISTAS", {"CODIGO", "CPF", "NOME"},
                  {"CODIGO", "CPF"}, "select CODIGO, CPF, NOME from TRANSPORTADORES_MOTORISTAS where CODIGO = :CODIGO");
    m.OnNewRecord = [this](TDataSet& r) { r.FieldByName("CODIGO")->SetAsInteger(codigoPessoa()); };
    m.FieldByName("CPF")->OnSetText = formatarDocumento;
    m.FieldByName("CPF")->OnValidate = [](TField& f) {
        if (!f.IsNull() && !CPFCNPJValido(f.AsString()))
            throw rtl::Exception(rtl::Format("CPF '%s' inválido", {f.AsString()}));
    };
}

void TDMContatos::definirAnatomia() {
    // Anatomy: 47 measures, all 0 in a new row.
    db::TIBDataSet& a = dstAnatomia;
    campo(a, "CODIGO", TFieldType::ftInteger, 0, "Cliente", "", 1, true);
    std::vector<std::string> cola = {"CODIGO"};
    for (const char* c : kColunasAnatomia) {
        // The type comes from the name. PERC_GORDURA and PESO_IDEAL become floating-point, while
        // the rest become decimals with 4 places. PER_BRACO is among the rest: it begins with PER_
        // but not with PERC_.
        const bool decimal = std::string(c).rfind("PERC_", 0) != 0 && std::string(c).rfind("PESO", 0) != 0;
        campo(a, c, decimal ? TFieldType::ftBCD : TFieldType::ftFloat, decimal ? 4 : 0, c);
        cola.push_back(c);
    }
    for (const std::string& c : colunasVisao()) {
        campo(a, c, TFieldType::ftBCD, 2, c);
        cola.push_back(c);
    }
    for (const char* c : {"MANEQUIM_CABECA", "MANEQUIM_TORAX", "MANEQUIM_PERNAS", "MANEQUIM_PE"}) {
        campo(a, c, TFieldType::ftFixedChar, 3, c);
        cola.push_back(c);
    }
    campo(a, "DIGITAL_IMAGEM", TFieldType::ftBlob, 0, "Digital");
    campo(a, "DIGITAL_HASH", TFieldType::ftString, 200, "Digital (hash)");
    cola.push_back("DIGITAL_IMAGEM");
    cola.push_back("DIGITAL_HASH");
    std::string sela = "select ";
    for (size_t i = 0; i < cola.size(); ++i) sela += (i ? ", " : "") + cola[i];
    // The row has the client's code as key and is reached by the parameter CODIGO, so a client has
    // one set of measures at most.
    definirTabela(a, "dstAnatomia", "CLIENTE_ANATOMIA", cola, {"CODIGO"},
                  sela + " from CLIENTE_ANATOMIA where CODIGO = :CODIGO");
    a.OnNewRecord = [this](TDataSet& r) {
        r.FieldByName("CODIGO")->SetAsInteger(codigoPessoa());
        // Zeroes mean not measured. A row that still holds nothing but these start values is
        // cancelled by AntesGravar, so editing a client does not leave an empty set of measures
        // behind.
        for (const char* c : kColunasAnatomia) r.FieldByName(c)->SetAsFloat(0);
        for (const std::string& c : colunasVisao()) r.FieldByName(c)->SetAsFloat(0);
    };
    auto imc = [this](TField&) {
        // Renews the index shown in the person's row while weight or height is typed. IMC is not
        // among the written columns of that row, so this affects the display; the select computes
        // it again afterwards.
        if (!emEdicao(TabelaPrincipal)) return;
        const double altura = dstAnatomia.FieldByName("ALTURA")->AsFloat();
        const double peso = dstAnatomia.FieldByName("PESO")->AsFloat();
        TabelaPrincipal.FieldByName("IMC")->SetAsFloat(altura > 0 ? peso / (altura * altura) : 0);
    };
    a.FieldByName("PESO")->OnChange = imc;
    a.FieldByName("ALTURA")->OnChange = imc;
    // Carries a changed client code to the measures and to the authorised people, completing the
    // chain that starts in propagarCodigo. The measures are one row, and that row is written only
    // if it is in edit.
    dstClientes.FieldByName("CODIGO")->OnChange = [this](TField& f) {
        if (emEdicao(dstAnatomia)) dstAnatomia.FieldByName("CODIGO")->SetAsInteger(f.AsInteger());
        cascata(dstAutorizados, "CLIENTE", f.AsInteger());
    };
}

void TDMContatos::definirAutorizados() {
    // Authorised people.
    db::TIBDataSet& au = dstAutorizados;
    campo(au, "CLIENTE", TFieldType::ftInteger, 0, "Cliente", "", 1, true)->DisplayFormat = "00000";
    campo(au, "NUMORDEM", TFieldType::ftInteger, 0, "Nº", "", 1, true)->DisplayFormat = "00000";
    campo(au, "NOME", TFieldType::ftString, 120, "Nome", "", 0, true);
    campo(au, "CPF_CNPJ", TFieldType::ftString, 18, "CPF/CNPJ");
    campo(au, "TIPO_AUTORIZACAO", TFieldType::ftInteger, 0, "Autorização");
    definirTabela(au, "dstAutorizados", "AUTORIZADOS", {"CLIENTE", "NUMORDEM", "NOME", "CPF_CNPJ", "TIPO_AUTORIZACAO"},
                  {"CLIENTE", "NUMORDEM"},
                  "select AU.CLIENTE, AU.NUMORDEM, AU.NOME, AU.CPF_CNPJ, AU.TIPO_AUTORIZACAO from AUTORIZADOS AU "
                  "where AU.CLIENTE = :CLIENTE order by AU.NUMORDEM");
    au.OnNewRecord = [this](TDataSet& r) {
        r.FieldByName("CLIENTE")->SetAsInteger(codigoPessoa());
        int maior = 0;
        const int recno = dstAutorizados.RecordCount();
        (void)recno;
        ConsultarLinhas("select max(NUMORDEM) from AUTORIZADOS where CLIENTE = :C",
                        [&](db::TIBSQL& q) { q.ParamByName("C")->SetAsInteger(codigoPessoa()); },
                        [&](db::TIBSQL& q) { maior = q.Fields(0)->AsInteger(); }, FBancoDados);
        for (const auto& rec : dstAutorizados.Fields()) (void)rec;
        r.FieldByName("NUMORDEM")->SetAsInteger(std::max(maior, dstAutorizados.RecordCount()) + 1);
    };
    // As with the person's document, what is typed is reduced to letters and digits and masked
    // again; a blank one becomes an empty text, which the validation lets pass.
    au.FieldByName("CPF_CNPJ")->OnSetText = [](TField& f, const std::string& texto) {
        const std::string ld = letrasDigitos(texto);
        f.SetAsString(ld.empty() ? std::string() : FormatarCPFCNPJ(ld));
    };
    au.FieldByName("CPF_CNPJ")->OnValidate = [](TField& f) {
        if (!f.AsString().empty() && !CPFCNPJValido(f.AsString())) throw rtl::Exception("CPF/CNPJ inválido");
    };
    au.FieldByName("TIPO_AUTORIZACAO")->OnSetText = [](TField& f, const std::string& texto) {
        const std::string t = rtl::Trim(texto);
        if (t.empty())
            f.Clear();
        else
            f.SetAsInteger(t[0] - '0');
    };
    au.FieldByName("TIPO_AUTORIZACAO")->OnGetText = [](TField& f, std::string& texto, bool) {
        texto = f.IsNull() ? std::string() : f.AsInteger() == 1 ? "1-Download XML" : "0-Nenhum";
    };
}

// The client points to the property and the property to its address, by ids drawn from generators.
// The handlers below keep the three together: a property in edit has an address in edit, and a
// property given up takes its address along.
void TDMContatos::definirImovel() {
    // Rural property and its address.
    db::TIBDataSet& im = dstImovel;
    campo(im, "ID", TFieldType::ftInteger, 0, "ID", "", 1, true);
    campo(im, "NOME_PROPRIEDADE", TFieldType::ftString, 120, "Nome da propriedade");
    campo(im, "ENDERECO", TFieldType::ftInteger, 0, "Endereço");
    campo(im, "AREA_TOTAL", TFieldType::ftFloat, 0, "Área total")->DisplayFormat = ",0.#### ha";
    definirTabela(im, "dstImovel", "IMOVEL", {"ID", "NOME_PROPRIEDADE", "ENDERECO", "AREA_TOTAL"}, {"ID"},
                  "select ID, NOME_PROPRIEDADE, ENDERECO, AREA_TOTAL from IMOVEL where ID = :IMOVEL_ID");
    im.OnNewRecord = [this](TDataSet& r) {
        // The id is drawn at once and not at the save, because the client's IMOVEL_ID is filled
        // from it while the row is still being typed. A row given up leaves a gap in the numbers.
        r.FieldByName("ID")->SetAsInteger(GenID("GEN_IMOVEL_ID", 1, FBancoDados));
        // Asked for while the property is already being inserted, so the new address can write its
        // id into the property's ENDERECO.
        EditarEnderecoImovel();
    };
    im.AfterEdit = [this](TDataSet&) { EditarEnderecoImovel(); };
    im.AfterScroll = [this](TDataSet&) { AbrirEnderecoImovel(); };
    auto removerEnderecoImovel = [this](TDataSet&) {
        // Covers a stored address and one just being typed. It must run before the property's row
        // goes, and the client's link is cleared with it so that it does not point to a property
        // that no longer exists.
        if (dstEnderecoImovel.Active() && (temRegistro(dstEnderecoImovel) || emEdicao(dstEnderecoImovel)))
            descartar(dstEnderecoImovel);
        if (emEdicao(dstClientes)) dstClientes.FieldByName("IMOVEL_ID")->Clear();
    };
    // Cancelling an insertion removes the address made for it. Cancelling the edit of a stored
    // property does not, since that property still exists and keeps its address.
    im.BeforeCancel = [this, removerEnderecoImovel](TDataSet& d) {
        if (d.State() == TDataSetState::dsInsert) removerEnderecoImovel(d);
    };
    im.BeforeDelete = removerEnderecoImovel;
    db::TIBDataSet& ei = dstEnderecoImovel;
    campo(ei, "ID", TFieldType::ftInteger, 0, "ID", "", 1, true);
    campo(ei, "LOGRADOURO", TFieldType::ftString, 60, "Endereço", "", 0, true);
    campo(ei, "NUMERO", TFieldType::ftString, 60, "Número");
    campo(ei, "COMPLEMENTO", TFieldType::ftString, 60, "Complemento");
    campo(ei, "BAIRRO", TFieldType::ftString, 60, "Bairro");
    // The 1 in this mask keeps the dot and the hyphen in the value, so the CEP is stored as it is
    // shown, in 10 characters.
    campo(ei, "CEP", TFieldType::ftFixedChar, 10, "CEP", "", 0, true)->EditMask = "00.000-000;1;_";
    campo(ei, "CIDADE", TFieldType::ftInteger, 0, "Cidade", "", 0, true)->DisplayFormat = "00000";
    campo(ei, "NOME_CIDADE", TFieldType::ftString, 50, "Cidade");
    campo(ei, "UF", TFieldType::ftFixedChar, 2, "UF");
    definirTabela(ei, "dstEnderecoImovel", "ENDERECOS",
                  {"ID", "LOGRADOURO", "NUMERO", "COMPLEMENTO", "BAIRRO", "CEP", "CIDADE"}, {"ID"},
                  "select EN.ID, EN.LOGRADOURO, EN.NUMERO, EN.COMPLEMENTO, EN.BAIRRO, EN.CEP, EN.CIDADE, CI.CIDADE "
                  "NOME_CIDADE, CI.UF\nfrom ENDERECOS EN\nleft join CIDADES CI on (CI.CODIGO = EN.CIDADE)\n"
                  "where EN.ID = :ID");
    ei.OnNewRecord = [this](TDataSet& r) {
        const int id = GenID("GEN_ENDERECOS_ID", 1, FBancoDados);
        r.FieldByName("ID")->SetAsInteger(id);
        // The link is made from this side, as soon as the address has its id. The test leaves the
        // property alone when it is not in edit and could not take the value.
        if (emEdicao(dstImovel)) dstImovel.FieldByName("ENDERECO")->SetAsInteger(id);
        TParametros p(FBancoDados);
        // Proposes the company's own city. A result of 0 or less means the city is not registered,
        // and the field stays empty for the user. Setting the code fires the validation below,
        // which fills in the city's name and state.
        const int cidade = CodigoCidade(p.GetCidade(), p.GetUF(), FBancoDados);
        if (cidade > 0) r.FieldByName("CIDADE")->SetAsInteger(cidade);
    };
    ei.FieldByName("CIDADE")->OnValidate = [this](TField& f) {
        if (f.IsNull()) return;
        if (!FDMCidades->Localizar("CODIGO", f.AsString()) || !ModuloTemRegistro(FDMCidades))
            throw rtl::Exception(rtl::Format("%s '%s' não encontrada", {f.DisplayLabel(), f.AsString()}));
        // Name and state are remembered before the two fields are written, because each write
        // fires handlers that compare the field with these texts.
        FNomeCidadeImovel = FDMCidades->TabelaPrincipal.FieldByName("CIDADE")->AsString();
        FUFImovel = FDMCidades->TabelaPrincipal.FieldByName("UF")->AsString();
        dstEnderecoImovel.FieldByName("NOME_CIDADE")->SetAsString(FNomeCidadeImovel);
        dstEnderecoImovel.FieldByName("UF")->SetAsString(FUFImovel);
    };
    for (const char* c : {"NOME_CIDADE", "UF"}) {
        // The field and the searched column differ for the city: NOME_CIDADE is the alias here,
        // while in the city register the name is the column CIDADE. For the state both are UF.
        const std::string coluna = std::string(c) == "UF" ? "UF" : "CIDADE";
        ei.FieldByName(c)->OnValidate = [this, coluna](TField& f) {
            // Bound by reference when the handler runs, so it sees the text of the city now in
            // force and not the one at the time the handler was made.
            const std::string& lembrado = coluna == "UF" ? FUFImovel : FNomeCidadeImovel;
            if (rtl::SameText(f.AsString(), lembrado)) return;
            if (FDMCidades->Localizar(coluna, f.AsString(), 2, true) && ModuloTemRegistro(FDMCidades))
                dstEnderecoImovel.FieldByName("CIDADE")->SetAsInteger(
                    FDMCidades->TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
        };
        ei.FieldByName(c)->OnChange = [this, coluna](TField& f) {
            const std::string& lembrado = coluna == "UF" ? FUFImovel : FNomeCidadeImovel;
            if (f.AsString() != lembrado) f.SetAsString(lembrado);
        };
    }
}

// An issuer of cheques is identified by its document and not by a person's code. The accounts hang
// on that document, and the issuer's own row is made or renewed from the person when an account is
// posted.
void TDMContatos::definirEmitentes() {
    // Cheque issuer and its accounts.
    db::TIBDataSet& e = dstEmitentes;
    campo(e, "CPFCNPJ", TFieldType::ftString, 18, "CPF/CNPJ", "", 1, true);
    campo(e, "NOMERAZAO", TFieldType::ftString, 120, "Nome");
    campo(e, "APELIDOFANTASIA", TFieldType::ftString, 60, "Apelido");
    campo(e, "TELEFONE", TFieldType::ftString, 30, "Telefone");
    definirTabela(e, "dstEmitentes", "EMITENTES", {"CPFCNPJ", "NOMERAZAO", "APELIDOFANTASIA", "TELEFONE"}, {"CPFCNPJ"},
                  "select CPFCNPJ, NOMERAZAO, APELIDOFANTASIA, TELEFONE from EMITENTES where CPFCNPJ = :CPFCNPJ");
    db::TIBDataSet& ce = dstContasEmitente;
    campo(ce, "CPFCNPJ", TFieldType::ftString, 18, "CPF/CNPJ", "", 1, true);
    campo(ce, "NUMBANCO", TFieldType::ftFixedChar, 3, "Banco", "", 1, true);
    campo(ce, "AGENCIA", TFieldType::ftString, 8, "Agência", "", 1, true);
    campo(ce, "CONTA", TFieldType::ftString, 10, "Conta", "", 1, true);
    campo(ce, "NOME_BANCO", TFieldType::ftString, 30, "Nome do banco");
    definirTabela(ce, "dstContasEmitente", "CONTASEMIT", {"CPFCNPJ", "NUMBANCO", "AGENCIA", "CONTA"},
                  {"CPFCNPJ", "NUMBANCO", "AGENCIA", "CONTA"},
                  "select CE.CPFCNPJ, CE.NUMBANCO, CE.AGENCIA, CE.CONTA, BA.NOME NOME_BANCO\nfrom CONTASEMIT CE\n"
                  "left join BANCOS BA on (BA.NUMBANCO = CE.NUMBANCO)\nwhere CE.CPFCNPJ = :CPFCNPJ");
    ce.BeforeInsert = [this](TDataSet&) {
        // An account without a valid document would have no key to hang on, so the insertion is
        // refused before a row appears.
        if (!CPFCNPJValido(campoTexto("CPF_CNPJ"))) throw rtl::Exception("CPF/CNPJ inválido");
    };
    ce.OnNewRecord = [this](TDataSet& r) { r.FieldByName("CPFCNPJ")->SetAsString(campoTexto("CPF_CNPJ")); };
    ce.BeforePost = [this](TDataSet&) {
        // Posting an account makes sure its issuer exists with the person's present name and
        // telephone. EditarEmitentes also checks the document again, since it may have changed
        // after the account was begun.
        EditarEmitentes();
        if (emEdicao(dstEmitentes)) {
            dstEmitentes.FieldByName("CPFCNPJ")->SetAsString(campoTexto("CPF_CNPJ"));
            dstEmitentes.FieldByName("NOMERAZAO")->SetAsString(campoTexto("NOME_RAZAOSOCIAL"));
            dstEmitentes.FieldByName("APELIDOFANTASIA")->SetAsString(campoTexto("APELIDO_FANTASIA"));
            dstEmitentes.FieldByName("TELEFONE")->SetAsString(campoTexto("TELEFONE"));
        }
    };
    ce.FieldByName("NUMBANCO")->OnValidate = [this](TField& f) {
        // The bank's number has a fixed width, so blanks alone count as empty. Then the name is
        // forgotten and cleared together with it.
        if (rtl::Trim(f.AsString()).empty()) {
            FNomeBanco.clear();
            dstContasEmitente.FieldByName("NOME_BANCO")->Clear();
            return;
        }
        // An unknown bank number is refused. As with the other look-ups, the name is remembered
        // first and shown second, and typing a bank's name finds the number by the handlers that
        // follow.
        if (!FDMBancos->Localizar("NUMBANCO", f.AsString()) || !ModuloTemRegistro(FDMBancos))
            throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {f.DisplayLabel(), f.AsString()}));
        FNomeBanco = FDMBancos->TabelaPrincipal.FieldByName("NOME")->AsString();
        dstContasEmitente.FieldByName("NOME_BANCO")->SetAsString(FNomeBanco);
    };
    ce.FieldByName("NOME_BANCO")->OnValidate = [this](TField& f) {
        if (rtl::SameText(f.AsString(), FNomeBanco)) return;
        if (FDMBancos->Localizar("NOME", f.AsString(), 2, true) && ModuloTemRegistro(FDMBancos))
            dstContasEmitente.FieldByName("NUMBANCO")->SetAsString(
                FDMBancos->TabelaPrincipal.FieldByName("NUMBANCO")->AsString());
    };
}

// A person may have several keys, numbered by ITEM. Number and kind are read-only for the user:
// the first is given by the new record, the second is derived from the key typed.
void TDMContatos::definirChavesPIX() {
    // PIX keys.
    db::TIBDataSet& px = dstChavesPIX;
    campo(px, "CODIGO", TFieldType::ftInteger, 0, "Pessoa", "", 1, true);
    campo(px, "ITEM", TFieldType::ftInteger, 0, "#", "", 1, true)->ReadOnly = true;
    campo(px, "TIPO", TFieldType::ftInteger, 0, "Tipo")->ReadOnly = true;
    campo(px, "CHAVE", TFieldType::ftString, 60, "Chave");
    campo(px, "NOME", TFieldType::ftString, 120, "Nome do titular");
    campo(px, "COMENTARIO", TFieldType::ftString, 600, "Comentário");
    definirTabela(px, "dstChavesPIX", "PESSOA_CHAVE_PIX", {"CODIGO", "ITEM", "TIPO", "CHAVE", "NOME", "COMENTARIO"},
                  {"CODIGO", "ITEM"},
                  "select pix.CODIGO, pix.ITEM, pix.TIPO, pix.CHAVE, pix.NOME, pix.COMENTARIO\n"
                  "from PESSOA_CHAVE_PIX pix\nwhere pix.CODIGO = :CODIGO\norder by pix.CODIGO, pix.ITEM");
    px.OnNewRecord = [this](TDataSet& r) {
        r.FieldByName("CODIGO")->SetAsInteger(codigoPessoa());
        // The field is closed to the user, so the program opens it for its own write and closes it
        // again. With 1, 2 and 3 present the new key gets 4; the first key of a person gets 1.
        r.FieldByName("ITEM")->ReadOnly = false;
        r.FieldByName("ITEM")->SetAsInteger(FMaiorItemPIX + 1);
        r.FieldByName("ITEM")->ReadOnly = true;
    };
    // Taken over at the post and not at the insertion, so a key begun and cancelled does not use
    // up a number.
    px.AfterPost = [this](TDataSet& r) { FMaiorItemPIX = std::max(FMaiorItemPIX, r.FieldByName("ITEM")->AsInteger()); };
    px.AfterDelete = [this](TDataSet& r) {
        const int recno = r.RecNo();
        // The select orders by ITEM, so the last row has the largest number. Deleting 3 of 1, 2, 3
        // leaves 2 remembered, and the next key is 3 again. Afterwards the cursor returns to the
        // row on which the deletion left it.
        r.Last();
        FMaiorItemPIX = r.IsEmpty() ? 0 : r.FieldByName("ITEM")->AsInteger();
        if (recno > 0) r.SetRecNo(recno);
    };
    px.FieldByName("CHAVE")->OnValidate = [this](TField& f) {
        const std::string chave = f.AsString();
        // The kind is recognised from the key's format and stored beside it; text that fits none
        // of the five is refused with the list of formats.
        const int tipo = tipoChavePIX(chave);
        if (tipo < 0)
            throw rtl::EConvertError(rtl::Format(
                "\"%s\" não é uma chave PIX válida!\r\n\r\nInforme a chave do PIX em um dos formatos abaixo:\r\n- "
                "CPF válido\r\n- CNPJ válido\r\n- E-mail válido\r\n- Telefone celular (+55999999999)\r\n- Chave "
                "aleatória (xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx)",
                {chave}));
        TField* t = dstChavesPIX.FieldByName("TIPO");
        // TIPO is read-only for the user and must be opened for this write. Written inside the
        // validation, it can only hold the kind of a key that was accepted.
        t->ReadOnly = false;
        t->SetAsInteger(tipo);
        t->ReadOnly = true;
    };
    px.FieldByName("TIPO")->OnGetText = [](TField& f, std::string& texto, bool) {
        // Shows the code together with its name, such as "3-Telefone celular", while the stored
        // value remains the number.
        texto = f.IsNull() ? std::string() : std::to_string(f.AsInteger()) + "-" + nomeTipoPIX(f.AsInteger());
    };
}

// ---- Life cycle ------------------------------------------------------------------

void TDMContatos::DataModuleCreate() {
    TDMPessoas::DataModuleCreate();
    FIndiceEnderecos.clear();
    FUsuario = Usuario.Codigo;
    AdicionarRegistroDestacado("SITUACAO_CLIENTE", 0, rtl::Variant(std::string("N")), ui::clRed, "Negativado");
    AdicionarRegistroDestacado("SITUACAO_CLIENTE", 0, rtl::Variant(std::string("R")), ui::clOlive, "Restrições");
    AdicionarRegistroDestacado("SITUACAO_CLIENTE", 0, rtl::Variant(std::string("V")), ui::clGreen, "VIP");
    AdicionarRegistroDestacado("SITUACAO", 0, rtl::Variant(1), ui::clSilver, "Inativo");
    // The look-up modules have this one as owner and use the same connection, so a code is
    // searched in the database the person is in. The field handlers reach them through these
    // pointers, which is why the handlers resolve them when they run.
    FDMClasses = ui::New<TDMClassesCliente>(this, FBancoDados);
    FDMPrazos = ui::New<TDMPrazos>(this, FBancoDados);
    FDMPrecos = ui::New<TDMPrecos>(this, FBancoDados);
    FDMFuncionarios = ui::New<TDMFuncionarios>(this, FBancoDados);
    FDMPaises = ui::New<TDMPaises>(this, FBancoDados);
    FDMEquipes = ui::New<TDMEquipesFuncionarios>(this, FBancoDados);
    FDMBancos = ui::New<TDMBancos>(this, FBancoDados, true);
    // Payment methods belong to another subsystem. Where its services are not available the
    // pointer gets no module, and the code that uses it tests for that before searching.
    if (ServicosFinanceiroDisponiveis())
        FDMFormaPagamento = ServicosFinanceiro().CriarDMFormaPagamento(this, FBancoDados, false);
    AplicarDireitoSaldo();
}

void TDMContatos::DataModuleDestroy() {
    // Set before the base closes the sets: their events would otherwise open the role sets again
    // while the module is being taken down.
    FDestruindo = true;
    TDMPessoas::DataModuleDestroy();
    FIndiceEnderecos.clear();
}

// Makes the module follow its connection: it passes it to the look-ups, reads the settings that
// depend on it and composes the client's select. This can run before the look-up modules are made,
// so absent ones are skipped.
void TDMContatos::AoAlterarBancoDados() {
    TDMPessoas::AoAlterarBancoDados();
    for (TDMCadastro* m : std::initializer_list<TDMCadastro*>{FDMClasses, FDMPrazos, FDMPrecos, FDMFuncionarios,
                                                              FDMPaises, FDMEquipes, FDMBancos, FDMFormaPagamento})
        if (m && m->FBancoDados != FBancoDados) m->SetBancoDados(FBancoDados);
    // Settings and tables can be read only over an open connection. Without one the select stays
    // as it was, and the work is done when a connected database arrives.
    if (!FBancoDados || !FBancoDados->Connected()) return;
    FSepararTelefoneFax = LerConfiguracaoBool("pessoas.separar_telefone_fax", true, false, FBancoDados);
    FTamanhoMinimoObservacao = LerConfiguracaoInt("pessoas.tamanho_minimo_observacao_situacao", 0, false, FBancoDados);
    // The tax rules come with their own subsystem: their description is
    // read only where the table exists.
    FTributacoesExiste = 0;
    // Firebird lists its tables in RDB$RELATIONS, so this asks whether the table exists without
    // touching it. The answer is 0 or 1 and serves the select below as well as the handler of
    // PADTRIBUTACAO.
    ConsultarLinhas("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'TRIBUTACOES'", nullptr,
                    [&](db::TIBSQL& q) { FTributacoesExiste = q.Fields(0)->AsInteger() > 0 ? 1 : 0; }, FBancoDados);
    std::string sel = "select ";
    bool primeiro = true;
    // The select goes through the fields, so the two cannot drift apart. A stored column falls to
    // the last branch and is taken from CL; a joined one needs its own expression, named as the
    // field. Without the tax table DESC_TRIBUTACAO is still returned, as a null text, so the field
    // has a column to read from.
    for (TField* f : dstClientes.Fields()) {
        if (f->Calculated()) continue;
        const std::string& n = f->FieldName();
        std::string expr;
        if (n == "DESCRICAO_CLASSE") expr = "CC.DESCRICAO DESCRICAO_CLASSE";
        else if (n == "NOME_FUNCIONARIO") expr = "FU.NOME_RAZAOSOCIAL NOME_FUNCIONARIO";
        else if (n == "SIGLA_PADFORMAPAG") expr = "FP.SIGLA SIGLA_PADFORMAPAG";
        else if (n == "DESCRICAO_PADFORMAPAG") expr = "FP.DESCRICAO DESCRICAO_PADFORMAPAG";
        else if (n == "DESCRICAO_PRAZO") expr = "PZ.DESCRICAO DESCRICAO_PRAZO";
        else if (n == "DESCRICAO_PRECO") expr = "PC.DESCRICAO DESCRICAO_PRECO";
        else if (n == "DESC_TRIBUTACAO")
            expr = FTributacoesExiste == 1 ? "TR.DESCRICAO DESC_TRIBUTACAO" : "cast(null as varchar(48)) DESC_TRIBUTACAO";
        else if (n == "PEDIDO_GRAFICO")
            expr = "(select VALOR from CONFIGURACAO WHere NOME = 'clientes.pedido_grafico.' || CL.CODIGO) PEDIDO_GRAFICO";
        else if (n == "PERMITIR_OS") expr = "coalesce(CL.PERMITIR_OS, 1) PERMITIR_OS";
        else expr = "CL." + n;
        sel += (primeiro ? "" : ", ") + expr;
        primeiro = false;
    }
    sel += "\nfrom CLIENTES CL\nleft join CLASSESCLI CC on (CC.CODIGO = CL.CLASSE)\n"
           "left join PESSOAS FU on (FU.CODIGO = CL.PADFUNCIONARIO)\nleft join PRAZOS PZ on (PZ.CODIGO = CL.PADPRAZO)\n"
           "left join PRECOS PC on (PC.CODIGO = CL.PADPRECO)\n"
           "left join FORMA_PAGAMENTO FP on (FP.CODIGO = CL.PADFORMAPAG)\n";
    // Joined only if the table exists; a statement that names an absent table would fail and no
    // client could be opened.
    if (FTributacoesExiste == 1) sel += "left join TRIBUTACOES TR on (TR.CODIGO = CL.PADTRIBUTACAO)\n";
    sel += "where CL.CODIGO = :CODIGO";
    // The open set was read with the former text or from the former connection. Closing it makes
    // the next opener read again, where an equal code would otherwise count as already open.
    if (dstClientes.Active()) dstClientes.Close();
    dstClientes.SelectSQL().SetText(sel);
}

std::string TDMContatos::GetSQLPrincipal() {
    // The columns and joins never change: the text is made again only for
    // another visibility condition.
    const std::string condicao = CondicaoClientesVisiveis();
    // The text depends on two things, the visibility condition and whether inactive people are
    // hidden, and both are kept with it for comparison. An empty text means that none was made
    // yet.
    if (!FSQLPrincipal.Texto.empty() && FSQLPrincipal.Condicao == condicao &&
        FSQLPrincipal.OcultarInativos == FOcultarInativos)
        return FSQLPrincipal.Texto;
    std::string sql = "select PE.CODIGO";
    for (TField* f : TabelaPrincipal.Fields()) {
        // CODIGO already opens the list as PE.CODIGO and would appear twice; calculated fields
        // have no column in the database.
        if (f->Calculated() || f->FieldName() == "CODIGO") continue;
        const std::string& o = f->Origin;
        // What follows the first dot is compared with the field's name to see whether an alias is
        // needed. "CL.REGIAO" gives "REGIAO" and needs none. "CC.DESCRICAO" gives "DESCRICAO" and
        // becomes "CC.DESCRICAO DESCCLASSE". For a role flag the rest of the IIF expression is no
        // field name either, so it is named CLIENTE, FORNECEDOR and so on.
        const std::string semAlias = o.substr(o.find('.') == std::string::npos ? 0 : o.find('.') + 1);
        sql += "\n, " + o + (semAlias == f->FieldName() ? std::string() : " " + f->FieldName());
    }
    sql += "\nfrom PESSOAS PE\n"
           "left join CLIENTES CL on (CL.CODIGO = PE.CODIGO)\n"
           "left join CLASSESCLI CC on (CC.CODIGO = CL.CLASSE)\n"
           "left join PESSOAS VP on (VP.CODIGO = CL.PADFUNCIONARIO)\n"
           "left join PRAZOS PZ on (PZ.CODIGO = CL.PADPRAZO)\n"
           "left join PRECOS PC on (PC.CODIGO = CL.PADPRECO)\n"
           "left join ENDERECOS EN on (EN.ID = PE.ENDERECO)\n"
           "left join CIDADES CI on (CI.CODIGO = EN.CIDADE)\n"
           "left join PAISES PN on (PN.CODIGO = PE.PAIS_NASCIMENTO)\n"
           "left join FORNECEDORES FO on (FO.CODIGO = PE.CODIGO)\n"
           "left join COOPERADOS CO on (CO.CODIGO = PE.CODIGO)\n"
           "left join TRANSPORTADORES TP on (TP.CODIGO = PE.CODIGO)\n"
           "left join FUNCIONARIOS FU on (FU.CODIGO = PE.CODIGO)\n"
           "left join CONVENIO CV on (CV.CODIGO = PE.CODIGO)\n"
           "left join CLIENTE_ANATOMIA AN on (AN.CODIGO = CL.CODIGO)";
    if (!condicao.empty()) AdicionarCondicao(sql, ccAnd, condicao);
    // A person whose situation is null counts as active: coalesce makes it 0, which differs from
    // 1, whereas a plain comparison with null would drop the row.
    if (FOcultarInativos) AdicionarCondicao(sql, ccAnd, "coalesce(PE.SITUACAO, 0) <> 1");
    FSQLPrincipal = {condicao, FOcultarInativos, sql};
    return sql;
}

void TDMContatos::GetDataSets(TADataSets& DataSets) {
    // The list puts rows that others refer to ahead of those that refer to them: addresses before
    // the person, the property's address before the property and this before the client, a role
    // before its details. A new set belongs after those its keys point to.
    DataSets = {&dstEnderecos,      &TabelaPrincipal,     &dstImagem,
                &dstPessoaImagem,   &dstPessoaEndereco,   &dstFornecedores,
                &dstCooperados,     &dstConvenio,         &dstTransportadores,
                &dstEnderecoImovel, &dstImovel,           &dstClientes,
                &dstAutorizados,    &dstFuncionario,      &dstFuncionarioGrupo,
                &dstVeiculosTransportador, &dstMotoristasTransportador, &dstConvenioTaxa,
                &dstAnatomia,       &dstEmitentes,        &dstContasEmitente,
                &dstChavesPIX};
}

// ---- Openers -----------------------------------------------------------------------

void TDMContatos::abrirPorParametro(db::TIBDataSet& DataSet, const std::string& Parametro, const rtl::Variant& Valor,
                                    bool DaPessoa) {
    // The same value means the rows are already there, with what the user has typed in them, so
    // reading again would lose it. The comparison is made on the text of both values. To force a
    // new reading the set must be closed first, as AoAlterarBancoDados does.
    if (DataSet.Active() && DataSet.ParamByName(Parametro)->AsString() == Valor.AsString()) return;
    DataSet.Close();
    if (Valor.IsNull())
        DataSet.ParamByName(Parametro)->Clear();
    else
        DataSet.ParamByName(Parametro)->SetValue(Valor);
    // For a person without stored rows there is nothing to ask the database. The set is still
    // opened, empty and with its parameter set, so that rows can be typed into it and a second
    // call finds it open on the right code.
    if (DaPessoa && semLinhasGravadas())
        DataSet.OpenEmpty();
    else
        DataSet.Open();
}

void TDMContatos::abrirDaPessoa(db::TIBDataSet& DataSet, const std::string& Parametro) {
    abrirPorParametro(DataSet, Parametro, rtl::Variant(codigoPessoa()), true);
}

void TDMContatos::editar(db::TIBDataSet& DataSet) {
    // Brings the set into edit whatever it holds: an empty one gets a new row, whose OnNewRecord
    // supplies key and defaults; a row being browsed goes into edit; one already in edit is left
    // as it is. A closed set is left closed, so the callers open it first.
    if (!DataSet.Active()) return;
    if (DataSet.IsEmpty())
        DataSet.Append();
    else if (!emEdicao(DataSet))
        DataSet.Edit();
}

bool TDMContatos::temRegistro(const db::TIBDataSet& DataSet) {
    // True for a row that exists, and false for one just being inserted. AntesGravar therefore
    // combines it with emEdicao when a row of either sort has to be found.
    return DataSet.Active() && !DataSet.IsEmpty() && DataSet.State() != TDataSetState::dsInsert;
}

void TDMContatos::descartar(db::TIBDataSet& DataSet) {
    if (!DataSet.Active()) return;
    // A row being inserted exists nowhere else, so cancelling it is enough, and the method stops
    // there: deleting next would hit another row. A row in edit is first cancelled and then
    // deleted as it was stored. The events of the set run on both ways, which for the property
    // remove the address too.
    if (DataSet.State() == TDataSetState::dsInsert) {
        DataSet.Cancel();
        return;
    }
    if (DataSet.State() == TDataSetState::dsEdit) DataSet.Cancel();
    if (!DataSet.IsEmpty()) DataSet.Delete();
}

void TDMContatos::AbrirClientes() {
    // Without an open main set there is no person whose code could be used. The flag keeps the
    // events of closing sets from opening this one again.
    if (FDestruindo || !TabelaPrincipal.Active()) return;
    abrirDaPessoa(dstClientes, "CODIGO");
}
void TDMContatos::AbrirAutorizados() {
    if (FDestruindo || !TabelaPrincipal.Active()) return;
    abrirDaPessoa(dstAutorizados, "CLIENTE");
}
void TDMContatos::AbrirContasEmitente() {
    if (!TabelaPrincipal.Active()) return;
    const std::string doc = campoTexto("CPF_CNPJ");
    // The accounts hang on the document, so they are read again when it changes and not when the
    // person's code does.
    if (dstContasEmitente.Active() && rtl::SameText(dstContasEmitente.ParamByName("CPFCNPJ")->AsString(), doc)) return;
    // An account being typed is not thrown away by a change of the document in the person's row.
    if (emEdicao(dstContasEmitente)) return;
    abrirPorParametro(dstContasEmitente, "CPFCNPJ", rtl::Variant(doc));
}
void TDMContatos::AbrirEmitentes() {
    if (!TabelaPrincipal.Active()) return;
    const std::string doc = campoTexto("CPF_CNPJ");
    if (dstEmitentes.Active() && rtl::SameText(dstEmitentes.ParamByName("CPFCNPJ")->AsString(), doc)) return;
    abrirPorParametro(dstEmitentes, "CPFCNPJ", rtl::Variant(doc));
}
void TDMContatos::AbrirChavesPIX() {
    if (FDestruindo || !TabelaPrincipal.Active()) return;
    abrirDaPessoa(dstChavesPIX, "CODIGO");
    dstChavesPIX.DisableControls();
    // The keys come ordered by ITEM, so the last one has the largest number, from which the next
    // is counted. The controls are switched off during the trip to the end and back, so that the
    // screen does not follow it.
    dstChavesPIX.Last();
    FMaiorItemPIX = dstChavesPIX.IsEmpty() ? 0 : dstChavesPIX.FieldByName("ITEM")->AsInteger();
    dstChavesPIX.First();
    dstChavesPIX.EnableControls();
}
void TDMContatos::AbrirFornecedores() { AbrirPapel(dstFornecedores); }
void TDMContatos::AbrirCooperados() { AbrirPapel(dstCooperados); }
void TDMContatos::AbrirTransportadores() {
    AbrirPapel(dstTransportadores);
    AbrirPapel(dstVeiculosTransportador);
    AbrirPapel(dstMotoristasTransportador);
}
void TDMContatos::AbrirConvenio() {
    AbrirPapel(dstConvenio);
    AbrirPapel(dstConvenioTaxa);
    // The fees come ordered by instalments, so the last row gives the largest number for the next
    // proposal; without fees the count starts from 0.
    dstConvenioTaxa.Last();
    FMaiorParcela = dstConvenioTaxa.IsEmpty() ? 0 : dstConvenioTaxa.FieldByName("NUM_PARCELAS")->AsInteger();
    dstConvenioTaxa.First();
}
void TDMContatos::AbrirFuncionario() { AbrirPapel(dstFuncionario); }
void TDMContatos::AbrirImovel() {
    // The link to the property is a column of the client, so the client's set must be open first.
    // TabelaPrincipalAfterScroll keeps that order.
    if (!TabelaPrincipal.Active() || !dstClientes.Active()) return;
    const TField* id = dstClientes.FieldByName("IMOVEL_ID");
    const int valor = id->IsNull() ? 0 : id->AsInteger();
    // A property being typed has perhaps not been linked to the client yet. Opening by the link
    // would replace it, so a row in edit is left in place.
    if (emEdicao(dstImovel)) return;
    // Reopened only for another property (most clients have none).
    if (dstImovel.Active() && dstImovel.ParamByName("IMOVEL_ID")->AsInteger() == valor) return;
    dstImovel.Close();
    dstImovel.ParamByName("IMOVEL_ID")->SetAsInteger(valor);
    // A client without a property has nothing to read.
    if (id->IsNull())
        dstImovel.OpenEmpty();
    else
        dstImovel.Open();
}
void TDMContatos::AbrirEnderecoImovel() {
    if (!dstImovel.Active()) return;
    // The address is reached through the property and is 0 for a property without one. That 0 is
    // also the parameter of the empty opening, so two such properties in a row cause no reading.
    const int endereco = dstImovel.IsEmpty() ? 0 : dstImovel.FieldByName("ENDERECO")->AsInteger();
    if (emEdicao(dstEnderecoImovel)) return;
    if (dstEnderecoImovel.Active() && dstEnderecoImovel.ParamByName("ID")->AsInteger() == endereco) return;
    dstEnderecoImovel.Close();
    dstEnderecoImovel.ParamByName("ID")->SetAsInteger(endereco);
    if (dstImovel.IsEmpty() || dstImovel.FieldByName("ENDERECO")->IsNull())
        dstEnderecoImovel.OpenEmpty();
    else
        dstEnderecoImovel.Open();
    // Later typing in city or state is compared with these texts. They are taken from the address
    // just opened, and emptied without one, so that the previous person's city is not put back
    // into the fields.
    FNomeCidadeImovel = dstEnderecoImovel.IsEmpty() ? std::string() : dstEnderecoImovel.FieldByName("NOME_CIDADE")->AsString();
    FUFImovel = dstEnderecoImovel.IsEmpty() ? std::string() : dstEnderecoImovel.FieldByName("UF")->AsString();
}
void TDMContatos::AbrirAnatomia() {
    if (!TabelaPrincipal.Active()) return;
    abrirDaPessoa(dstAnatomia, "CODIGO");
}

// The methods for editing share this form: open the set on the person, which does nothing if it is
// already there, and then put its row into edit or make one.
void TDMContatos::EditarClientes() {
    AbrirClientes();
    editar(dstClientes);
}
void TDMContatos::EditarEmitentes() {
    // The document is the issuer's key. It is checked before the set is opened, so no row is begun
    // under a wrong one.
    if (!CPFCNPJValido(campoTexto("CPF_CNPJ"))) throw rtl::Exception("CPF/CNPJ inválido");
    AbrirEmitentes();
    editar(dstEmitentes);
}
void TDMContatos::EditarFornecedores() {
    AbrirFornecedores();
    editar(dstFornecedores);
}
void TDMContatos::EditarCooperados() {
    AbrirCooperados();
    editar(dstCooperados);
}
void TDMContatos::EditarTransportadores() {
    // Opens vehicles and drivers along with the carrier but puts just the carrier's row into edit;
    // the details are rows the user adds.
    AbrirTransportadores();
    editar(dstTransportadores);
}
void TDMContatos::EditarConvenio() {
    AbrirConvenio();
    editar(dstConvenio);
}
void TDMContatos::EditarFuncionario() {
    AbrirFuncionario();
    editar(dstFuncionario);
}
void TDMContatos::EditarImovel() {
    AbrirImovel();
    editar(dstImovel);
    // A property just made has a new id the client does not know yet. The link is written if both
    // rows are in edit, and for a property already linked it repeats the same value.
    if (emEdicao(dstClientes) && emEdicao(dstImovel))
        dstClientes.FieldByName("IMOVEL_ID")->SetAsInteger(dstImovel.FieldByName("ID")->AsInteger());
}
void TDMContatos::EditarEnderecoImovel() {
    AbrirEnderecoImovel();
    editar(dstEnderecoImovel);
}
void TDMContatos::EditarAnatomia() {
    AbrirAnatomia();
    editar(dstAnatomia);
}

// ---- New, edit, scroll, save -------------------------------------------------------

void TDMContatos::Novo() {
    TField* codigo = TabelaPrincipal.FieldByName("CODIGO");
    // While the base begins a new record, the code's OnChange must not carry the new code into
    // role rows that still belong to the person shown before. The handler is taken off and
    // FNovoRegistro is raised, which also stops the scroll handler on the emptied register.
    auto handler = codigo->OnChange;
    codigo->OnChange = nullptr;
    FNovoRegistro = true;
    try {
        TDMPessoas::Novo();
    } catch (...) {
        // Flag and handler are restored before the scroll handler is called, because with
        // FNovoRegistro still up it would return on an empty register and leave the role sets
        // closed or on the wrong person.
        FNovoRegistro = false;
        codigo->OnChange = handler;
        // The role sets follow the register as it was left.
        if (TabelaPrincipal.Active()) TabelaPrincipalAfterScroll(TabelaPrincipal);
        throw;
    }
    FNovoRegistro = false;
    codigo->OnChange = handler;
}

void TDMContatos::TabelaPrincipalNewRecord(TDataSet& DataSet) {
    FIndiceEnderecos.clear();
    TDMPessoas::TabelaPrincipalNewRecord(DataSet);
    FEmailsAdicionais.clear();
    // Marks the empty list as already read. A new person has no stored e-mails, and without this
    // the first use would go and look for them.
    FEmailsLidos = true;
    // Passwords kept for display belong to the person handled before and must not turn up in the
    // message after saving this one.
    FSenhaNovoUsuario.clear();
    FNovaSenha.clear();
    DataSet.FieldByName("TIPO_PESSOA")->SetAsString("M");
    DataSet.FieldByName("SITUACAO")->SetAsInteger(0);
    DataSet.FieldByName("DATA_CADASTRO")->SetAsDateTime(DiaLojaPadrao(FBancoDados));
    DataSet.FieldByName("ESTADO_CIVIL")->Clear();
    {
        // The country's name comes with the code.
        TField* pais = DataSet.FieldByName("PAIS_NASCIMENTO");
        auto validar = pais->OnValidate;
        try {
            // Setting the code normally brings name and nationality through the validation. If the
            // country is not registered that throws, and the code is then set with the validation
            // taken off, so that a missing country does not stop the creation of a person. The
            // handler is put back afterwards.
            pais->SetAsInteger(1058);
        } catch (const rtl::Exception&) {
            pais->OnValidate = nullptr;
            pais->SetAsInteger(1058);
            pais->OnValidate = validar;
        }
    }
    // A natural person (the new person's kind) is no ICMS contributor until a
    // state registration says otherwise; a company starts as a contributor.
    DataSet.FieldByName("TIPO_IE")->SetAsInteger(9);
    // The preset is a set of bits, one for each role, so several roles can be switched on for a
    // new person at once.
    const uint8_t p = FPapeisPadrao;
    // The rows of the preset's roles are made below, in their order.
    {
        // The guard holds ligarPapel back while the flags are written. Their order counts: the
        // member comes after client and supplier, because switching it on sets both to 1, whereas
        // writing a 0 into either afterwards would switch the member off again.
        const rtl::TFlagGuard criando(FCriandoPessoa);
        DataSet.FieldByName("CLIENTE")->SetAsInteger(p & ppCliente ? 1 : 0);
        DataSet.FieldByName("FORNECEDOR")->SetAsInteger(p & ppFornecedor ? 1 : 0);
        DataSet.FieldByName("TRANSPORTADOR")->SetAsInteger(p & ppTransportador ? 1 : 0);
        DataSet.FieldByName("CONVENIO")->SetAsInteger(p & ppConvenio ? 1 : 0);
        DataSet.FieldByName("COOPERADO")->SetAsInteger(p & ppCooperado ? 1 : 0);
        DataSet.FieldByName("FUNCIONARIO")->SetAsInteger(p & ppFuncionario ? 1 : 0);
    }
    // Now that the flags are final, including those the member added, the rows are made in one
    // pass, with the client ahead of the property that depends on it.
    editarPapeis();
    AbrirFotos();
    // The registration number is shown for an employee or a member only
    // (either role proposes it when switched on).
    if (papelLigado("FUNCIONARIO") || papelLigado("COOPERADO")) GerarMatricula();
    ConfigurarMascarasTelefone();
}

void TDMContatos::TabelaPrincipalBeforeEdit(TDataSet& DataSet) {
    TDMPessoas::TabelaPrincipalBeforeEdit(DataSet);
    // A user with the right goes straight on; anyone else needs a supervisor who holds the same
    // right. Since this runs before the edit begins, a refusal leaves the row in browse.
    if (masterOuAlterar1(Usuario)) return;
    const int a = SolicitarSupervisor(
        rtl::Format("Alteração de pessoa: %5.5d - %s", {codigoPessoa(), campoTexto("NOME_RAZAOSOCIAL")}),
        masterOuAlterar1);
    if (a < 1) {
        FSupervisor = 0;
        ui::MessageDlg(kSemPermissao, ui::mtInformation, ui::mbOK);
        // The message has already been shown, so the edit is stopped by the silent exception
        // instead of one that would be reported a second time.
        rtl::Abort();
    }
    FSupervisor = a;
}

// Has nothing to do at this point: the permission was already asked in Excluir, before the base's
// deletion began.
void TDMContatos::TabelaPrincipalBeforeDelete(TDataSet&) {}

bool TDMContatos::Excluir() {
    // Asked before the base's deletion, so that a refusal is silent.
    if (TabelaPrincipal.Active() && !TabelaPrincipal.IsEmpty() && !masterOuExcluir(Usuario)) {
        // Anyone without the right to delete needs a supervisor who has it. A refusal shows the
        // message and returns false, so the base's deletion is not entered at all.
        const int a = SolicitarSupervisor(
            rtl::Format("Exclusão de pessoa: %5.5d - %s", {codigoPessoa(), campoTexto("NOME_RAZAOSOCIAL")}),
            masterOuExcluir);
        if (a < 1) {
            ui::MessageDlg(kSemPermissao, ui::mtInformation, ui::mbOK);
            return false;
        }
        // The deletion's change-log row names the supervisor who allowed it.
        FSupervisor = a;
    }
    return TDMPessoas::Excluir();
}

void TDMContatos::TabelaPrincipalAfterEdit(TDataSet& DataSet) {
    lerEmailsAdicionais();   // under the code the person has before the edit
    TDMPessoas::TabelaPrincipalAfterEdit(DataSet);
    // Follows the base's own handler, when the main row is in edit: the role rows are then put
    // into edit too, and the user can type in their pages at once.
    editarPapeis();
    ConfigurarMascarasTelefone();
}

bool TDMContatos::papelLigado(const char* Papel) { return TabelaPrincipal.FieldByName(Papel)->AsInteger() != 0; }

namespace {
// The roles whose set holds one row and nothing more: the flag, how its row
// is made and how its set is opened without one.
struct TPapelSimples {
    // The flag's name is also the key by which ligarPapel finds the role. The two pointers are
    // methods of this class, called on the current object.
    const char* Campo;
    void (TDMContatos::*Editar)();
    void (TDMContatos::*Abrir)();
};
// A role of this simple kind is added with one line here, and both editarPapeis and ligarPapel
// then handle it. The client is not in the table because its measures and property come with it.
constexpr TPapelSimples kPapeisSimples[] = {
    {"FORNECEDOR", &TDMContatos::EditarFornecedores, &TDMContatos::AbrirFornecedores},
    {"COOPERADO", &TDMContatos::EditarCooperados, &TDMContatos::AbrirCooperados},
    {"TRANSPORTADOR", &TDMContatos::EditarTransportadores, &TDMContatos::AbrirTransportadores},
    {"CONVENIO", &TDMContatos::EditarConvenio, &TDMContatos::AbrirConvenio},
    {"FUNCIONARIO", &TDMContatos::EditarFuncionario, &TDMContatos::AbrirFuncionario},
};
}  // namespace

// A person in edit has a row, stored or new, in the sets of the roles it
// holds (the client's with its measures, and a producer's property); the
// sets of the other roles are open on the person without one. Their pages
// are hidden: a role switched on makes its row then (ligarPapel), and what
// is typed into an empty set makes its row too. The save keeps the rows of
// the roles held and drops the others (AntesGravar), so the rows stored are
// those a row in every set would leave.
void TDMContatos::editarPapeis() {
    const bool cliente = papelLigado("CLIENTE");
    // The client goes first, as the rural-producer mark read further down is a column of its row.
    cliente ? EditarClientes() : AbrirClientes();
    for (const TPapelSimples& p : kPapeisSimples) (this->*(papelLigado(p.Campo) ? p.Editar : p.Abrir))();
    // A property is made only for someone who is a client and marked as a rural producer; for the
    // others its set is opened without making a row.
    const bool produtor =
        cliente && emEdicao(dstClientes) && dstClientes.FieldByName("PRODUTOR_RURAL")->AsInteger() != 0;
    produtor ? EditarImovel() : AbrirImovel();
    cliente ? EditarAnatomia() : AbrirAnatomia();
}

void TDMContatos::ligarPapel(const std::string& Papel) {
    // While a new person is built the rows are made by editarPapeis afterwards, in its order.
    // Outside an edit a change of the flag, such as one from loading a row, must not begin rows.
    if (FCriandoPessoa || !emEdicao(TabelaPrincipal)) return;
    if (Papel == "CLIENTE") {
        // Client, property, measures: the property needs the client's row for the mark and for the
        // link that EditarImovel writes into it.
        EditarClientes();
        if (emEdicao(dstClientes) && dstClientes.FieldByName("PRODUTOR_RURAL")->AsInteger() != 0) EditarImovel();
        EditarAnatomia();
        return;
    }
    for (const TPapelSimples& p : kPapeisSimples)
        if (Papel == p.Campo) (this->*p.Editar)();
}

void TDMContatos::TabelaPrincipalAfterScroll(TDataSet& DataSet) {
    TDMPessoas::TabelaPrincipalAfterScroll(DataSet);
    // During a save the rows move without the user changing person; opening the sets then could
    // replace rows that are still to be written.
    if (FDestruindo || FGravando) return;
    QyHistorico.Close();
    // A password shown after a save belongs to one person. Once another is in the row, it must not
    // be offered with that person's number.
    FSenhaNovoUsuario.clear();
    FNovaSenha.clear();
    // The additional e-mails are read when the person is edited, not on
    // every scroll (a new person has none yet); the class is read again for
    // another person.
    if (!DataSet.IsEmpty() && DataSet.State() != TDataSetState::dsInsert) {
        FEmailsLidos = false;
        FClasseLida = {};
    }
    // A module used internally, for look-ups by other code, needs the main row and not the roles,
    // so about a dozen openings are saved at each scroll.
    if (FModoInterno) return;
    // The register emptied for a new person: the new record opens them next.
    if (FNovoRegistro && DataSet.IsEmpty()) return;
    // The client is opened before the property, which is found through the client's IMOVEL_ID. The
    // others depend on the person's code or document and could come in any order.
    AbrirClientes();
    AbrirAutorizados();
    AbrirContasEmitente();
    AbrirChavesPIX();
    AbrirFornecedores();
    AbrirCooperados();
    AbrirTransportadores();
    AbrirConvenio();
    AbrirFuncionario();
    AbrirImovel();
    AbrirAnatomia();
    AbrirFotos();
    CarregarIndiceEnderecos();
    ConfigurarMascarasTelefone();
}

void TDMContatos::ConfigurarMascarasTelefone() {
    TDMPessoas::ConfigurarMascarasTelefone();
    for (const char* nome : {"TELEFONE_CONTATO", "CELULAR_CONTATO"}) {
        // The contact's telephones are columns of the supplier and get their masks here, after the
        // base has done those it knows. The mask is chosen from the number present; with the set
        // closed there is none, and an empty text is used.
        TField* f = dstFornecedores.FindField(nome);
        if (!f) continue;
        std::string mascara;
        MascaraTelefone(dstFornecedores, dstFornecedores.Active() ? f->AsString() : std::string(), mascara);
        f->EditMask = mascara;
    }
}

// Makes the role sets agree with the flags before anything is posted: rows of roles not held are
// discarded, shared values are copied from the person, and the settings to be written are
// gathered. A save cancelled by the base stops here, before any row is dropped.
void TDMContatos::AntesGravar(bool& Cancelar) {
    TDMPessoas::AntesGravar(Cancelar);
    if (Cancelar) return;
    TDataSet& t = TabelaPrincipal;
    auto papel = [&](const char* nome) { return t.FieldByName(nome)->AsInteger() != 0; };
    // 1, 2: client, its measures and its property. Measures never typed
    // are not stored.
    if (dstAnatomia.State() == TDataSetState::dsInsert && !dstAnatomia.Modified()) dstAnatomia.Cancel();
    AbrirClientes();
    if (!papel("CLIENTE")) {
        if (temRegistro(dstClientes) || emEdicao(dstClientes)) {
            // The person is no longer a client, so the client's row goes, and its measures with
            // it. These are opened first, because a stored row can be deleted only once it has
            // been read.
            descartar(dstClientes);
            AbrirAnatomia();
            if (temRegistro(dstAnatomia) || emEdicao(dstAnatomia)) descartar(dstAnatomia);
        }
        // Measures can be in edit although the client has no row, for instance when the role was
        // switched on and off again; they are dropped here.
        if (emEdicao(dstAnatomia)) descartar(dstAnatomia);
    }
    // Evaluated after the client may have been discarded: without a client's row there is no
    // producer, and the second half, which reads that row, is not evaluated.
    const bool produtor = (temRegistro(dstClientes) || emEdicao(dstClientes)) &&
                          dstClientes.FieldByName("PRODUTOR_RURAL")->AsInteger() != 0;
    if (!produtor && dstImovel.Active() && (temRegistro(dstImovel) || emEdicao(dstImovel))) {
        // Discarding the property removes its address through the set's own events. The link is
        // cleared here as well, so that a client who stays does not keep the id of a deleted
        // property.
        descartar(dstImovel);
        if (emEdicao(dstClientes)) dstClientes.FieldByName("IMOVEL_ID")->Clear();
    }
    if (!produtor && emEdicao(dstEnderecoImovel)) descartar(dstEnderecoImovel);
    // 3: supplier.
    if (!papel("FORNECEDOR")) descartar(dstFornecedores);
    // 4: member.
    if (papel("COOPERADO")) {
        // Number and admission are typed in the person's row, which a member shares with an
        // employee, and are copied into the member's row here. EditarCooperados makes sure there
        // is one to receive them.
        EditarCooperados();
        dstCooperados.FieldByName("MATRICULA")->Assign(*t.FieldByName("MATRICULA"));
        dstCooperados.FieldByName("DATA_ADMISSAO")->Assign(*t.FieldByName("DATAADM"));
        const TField* saida = t.FieldByName("DATAAFAST");
        // A missing or zero exit date means the member has not left, and the column is then set to
        // null rather than to a date of zero.
        if (!saida->IsNull() && saida->AsDateTime() > 0)
            dstCooperados.FieldByName("DATA_SAIDA")->Assign(*saida);
        else
            dstCooperados.FieldByName("DATA_SAIDA")->Clear();
    } else {
        descartar(dstCooperados);
    }
    // 5, 6: carrier, agreement.
    if (!papel("TRANSPORTADOR")) descartar(dstTransportadores);
    if (!papel("CONVENIO")) descartar(dstConvenio);
    // 7: employee.
    if (papel("FUNCIONARIO")) {
        // As with the member, these three are typed in the person's row and have to be carried to
        // the employee's own, the one that is written.
        EditarFuncionario();
        for (const char* c : {"MATRICULA", "DATAADM", "DATAAFAST"})
            dstFuncionario.FieldByName(c)->Assign(*t.FieldByName(c));
        // A first password is made just for an employee who is being inserted as a user. The test
        // on FSenhaNovoUsuario matters when a save fails and is tried again: the password already
        // drawn is kept instead of being replaced.
        if (dstFuncionario.State() == TDataSetState::dsInsert && dstFuncionario.FieldByName("USUARIO")->AsString() == "S" &&
            FSenhaNovoUsuario.empty()) {
            TParametros p(FBancoDados);
            if (p.GetGerarSenha()) GerarNovaSenha(FSenhaNovoUsuario);
        }
    } else {
        descartar(dstFuncionario);
        // The memberships hang on the employee's code and go with the row. Each deletion brings
        // the next row under the cursor, so the loop runs until none is left.
        if (dstFuncionarioGrupo.Active())
            while (!dstFuncionarioGrupo.IsEmpty()) dstFuncionarioGrupo.Delete();
    }
    // 8: a document already used by another person.
    if (t.State() == TDataSetState::dsInsert && CPFCNPJDuplicado()) {
        // Checked again at the save because another station may have stored the same document
        // since it was typed. With vaValidar the save is refused. With vaAvisar the user decides,
        // and a no cancels the save without an error. Only an insertion is checked here.
        TParametros p(FBancoDados);
        const int regra = static_cast<int>(p.GetValidarCPFCNPJ());
        if (regra == vaValidar) throw rtl::Exception(kJaCadastrado);
        if (regra == vaAvisar && !Confirmar(std::string(kJaCadastrado) + "\r\n" + "Continuar?", true)) {
            Cancelar = true;
            return;
        }
    }
    // 9: the issuer copies the person.
    if (emEdicao(dstEmitentes)) {
        // An issuer in edit takes the person's data as it stands now, in case name, document or
        // telephone changed after the account was posted.
        dstEmitentes.FieldByName("CPFCNPJ")->SetAsString(campoTexto("CPF_CNPJ"));
        dstEmitentes.FieldByName("NOMERAZAO")->SetAsString(campoTexto("NOME_RAZAOSOCIAL"));
        dstEmitentes.FieldByName("APELIDOFANTASIA")->SetAsString(campoTexto("APELIDO_FANTASIA"));
        dstEmitentes.FieldByName("TELEFONE")->SetAsString(campoTexto("TELEFONE"));
    }
    // 10: the settings kept by person, written with the person's rows
    // (AntesConfirmar), so that a save that fails leaves none of them.
    const std::string codigo = t.FieldByName("CODIGO")->AsString();
    // The list is written back as a whole, so it must have been read before: otherwise a person
    // saved without opening the e-mails would have them replaced by an empty list.
    lerEmailsAdicionais();
    // Emptied first, so that a save repeated after a failure does not gather the same settings
    // twice. The names end in the person's code, as in "pessoas.emails_adicionais.12".
    FConfiguracoesPessoa.clear();
    FConfiguracoesPessoa.emplace_back("pessoas.emails_adicionais." + codigo, FEmailsAdicionais);
    // PEDIDO_GRAFICO looks like a column of the client but lives in CONFIGURACAO, under the same
    // name from which the client's select reads it. Without a client's row there is nothing to
    // write.
    if (temRegistro(dstClientes) || emEdicao(dstClientes))
        FConfiguracoesPessoa.emplace_back("clientes.pedido_grafico." + codigo,
                                          dstClientes.FieldByName("PEDIDO_GRAFICO")->AsString());
}

void TDMContatos::AntesConfirmar() {
    TDMPessoas::AntesConfirmar();
    // TRLocal is passed so that the settings are written in the transaction of the rows and share
    // their fate. The list is emptied after all of them were written.
    for (const auto& [nome, valor] : FConfiguracoesPessoa)
        GravarConfiguracao(nome, TipoConfigTexto, rtl::Variant(valor), FBancoDados, false, rtl::Variant(std::string()),
                           &TRLocal);
    FConfiguracoesPessoa.clear();
}

void TDMContatos::PostarDataSets() {
    try {
        TDMPessoas::PostarDataSets();
    } catch (...) {
        // AntesGravar may have discarded or cancelled role rows before the failure. Going through
        // the edit handler again puts the roles held back into edit, so the user can correct and
        // save again; the error is then passed on.
        if (emEdicao(TabelaPrincipal)) TabelaPrincipalAfterEdit(TabelaPrincipal);
        throw;
    }
}

void TDMContatos::AposGravar() {
    TDMPessoas::AposGravar();
    // The row is read again before the number is taken from it, so the message gives the
    // registration number as stored.
    Atualizar();
    const std::string matricula = campoTexto("MATRICULA");
    // The database holds just the hash, so this message is where the initial password can be read.
    // It is emptied afterwards and is not shown at the next save.
    if (!FSenhaNovoUsuario.empty()) {
        ui::MessageDlg(rtl::Format("Novo usuário cadastrado\r\rMatrícula: %s\rSenha inicial: %s",
                                   {matricula, FSenhaNovoUsuario}),
                       ui::mtInformation, ui::mbOK);
        FSenhaNovoUsuario.clear();
    }
    if (!FNovaSenha.empty())
        ui::MessageDlg(rtl::Format("Nova senha cadastrada\r\rMatrícula: %s\rSenha: %s", {matricula, FNovaSenha}),
                       ui::mtInformation, ui::mbOK);
}

void TDMContatos::Desistir(bool Manter) {
    // The address tabs belong to the edit being given up; they are made again by
    // CarregarIndiceEnderecos when a person is next scrolled to.
    FIndiceEnderecos.clear();
    TDMPessoas::Desistir(Manter);
}

// ---- Key propagation --------------------------------------------------------------

void TDMContatos::propagarCodigo(int Codigo) {
    if (FNovoRegistro) return;
    // Writing the code of a role fires that set's own handler, which takes it on to the details:
    // the client to its measures and authorised people, the carrier to vehicles and drivers, the
    // agreement to its fees, the employee to the groups.
    for (db::TIBDataSet* d : {&dstClientes, &dstFornecedores, &dstFuncionario, &dstCooperados, &dstTransportadores,
                              &dstConvenio})
        if (emEdicao(*d)) d->FieldByName("CODIGO")->SetAsInteger(Codigo);
    // For the sets with several rows that hang directly on the person. Unlike cascata, it puts a
    // row that was in edit back into edit, as the user may be in the middle of typing it. That row
    // is posted first so that the walk can leave it.
    auto todos = [Codigo](db::TIBDataSet& d, const char* coluna) {
        if (!d.Active()) return;
        const bool estava = emEdicao(d);
        if (estava) d.Post();
        const int recno = d.RecNo();
        for (d.First(); !d.Eof(); d.Next()) {
            d.Edit();
            d.FieldByName(coluna)->SetAsInteger(Codigo);
            d.Post();
        }
        if (recno > 0) d.SetRecNo(recno);
        // Needed for the row the user was in; without it the next key typed would meet a set in
        // browse.
        if (estava && !d.IsEmpty()) d.Edit();
    };
    todos(dstPessoaEndereco, "PESSOA_CODIGO");
    todos(dstPessoaImagem, "CODIGO");
    todos(dstChavesPIX, "CODIGO");
}

// ---- Documents --------------------------------------------------------------------

bool TDMContatos::CPFCNPJDuplicado() {
    // Outside an edit there is no typed document to judge, and an empty one cannot repeat another.
    if (!emEdicao(TabelaPrincipal)) return false;
    const std::string doc = campoTexto("CPF_CNPJ");
    if (doc.empty()) return false;
    int n = 0;
    // A transaction of its own: rows other stations committed count.
    ConsultarLinhas(
        "select COUNT(*) from PESSOAS PE\nwhere PE.CPF_CNPJ = :CPF_CNPJ and PE.CODIGO <> :CODIGO",
        [&](db::TIBSQL& q) {
            // Documents are stored masked, so the search must use the same form. The person's own
            // code is excluded, or a stored person would be found as a duplicate of itself.
            q.ParamByName("CPF_CNPJ")->SetAsString(FormatarCPFCNPJ(doc));
            q.ParamByName("CODIGO")->SetAsInteger(codigoPessoa());
        },
        [&](db::TIBSQL& q) { n = q.Fields(0)->AsInteger(); }, FBancoDados);
    return n > 0;
}

void TDMContatos::ValidarIE(bool Excecao) {
    // The check depends on the state, which comes from the main address; without that address
    // nothing can be said, and nothing is.
    if (!TemEnderecoPrincipal()) return;
    const TField* ie = TabelaPrincipal.FieldByName("RG_IE");
    const std::string uf = dstPessoaEndereco.FieldByName("UF")->AsString();
    // Applies to companies with both a registration and a state. Whatever is missing makes the
    // method return quietly, so an incomplete record is not reported as wrong.
    if (campoTexto("TIPO_PESSOA") != "J" || ie->IsNull() || dstPessoaEndereco.FieldByName("UF")->IsNull()) return;
    if (rtl::ValidarIE(rtl::Trim(ie->AsString()), uf)) return;
    const std::string texto = rtl::Format("Inscrição Estadual inválida para o estado %s", {uf});
    // Excecao chooses between refusing and warning: the field's validation passes false and lets
    // the value stand.
    if (Excecao) throw rtl::Exception(texto);
    ui::MessageDlg(texto, ui::mtWarning, ui::mbOK);
}

// ---- Address tabs -----------------------------------------------------------------

void TDMContatos::CarregarIndiceEnderecos() {
    // Walking the set would leave a row being typed, so with an address in edit the tabs stay as
    // they are.
    if (!dstPessoaEndereco.Active() || emEdicao(dstPessoaEndereco)) return;
    FIndiceEnderecos.clear();
    const int recno = dstPessoaEndereco.RecNo();
    for (dstPessoaEndereco.First(); !dstPessoaEndereco.Eof(); dstPessoaEndereco.Next()) {
        TIndiceEndereco e;
        // Posicao is the place of the tab and equals the index in the list; Ordem is the number in
        // the address row and identifies it. The two differ once an address has been removed, so
        // searches in the set go by Ordem.
        e.Posicao = static_cast<int>(FIndiceEnderecos.size());
        e.Ordem = dstPessoaEndereco.FieldByName("ORDEM")->AsInteger();
        e.Caption = dstPessoaEndereco.FieldByName("DESCRICAO")->AsString();
        // An address without a description still needs a title: type 0 is the main one, and
        // another with order 2 becomes "Endereço 2".
        if (e.Caption.empty())
            e.Caption = dstPessoaEndereco.FieldByName("TIPO")->AsInteger() == 0 ? "Principal"
                                                                               : rtl::Format("Endereço %d", {e.Ordem});
        FIndiceEnderecos.push_back(e);
    }
    if (recno > 0) dstPessoaEndereco.SetRecNo(recno);
}

void TDMContatos::AdicionarEndereco(const std::string& Descricao) {
    if (!emEdicao(TabelaPrincipal)) return;
    // The address being typed is posted before the new one is begun, so that what was typed in the
    // other tab is kept in the cache.
    if (emEdicao(dstPessoaEndereco)) dstPessoaEndereco.Post();
    dstPessoaEndereco.Append();
    dstPessoaEndereco.FieldByName("DESCRICAO")->SetAsString(Descricao);
    TIndiceEndereco e;
    e.Posicao = static_cast<int>(FIndiceEnderecos.size());
    // Read after the append, because the new row has its order number by then. The tab is added by
    // hand rather than by reading the list again, which is not done while an address is in edit.
    e.Ordem = dstPessoaEndereco.FieldByName("ORDEM")->AsInteger();
    e.Caption = Descricao;
    FIndiceEnderecos.push_back(e);
    FocarCampo(*this, *dstPessoaEndereco.FieldByName("CEP"));
}

void TDMContatos::RenomearEndereco(const std::string& Descricao) {
    if (!emEdicao(TabelaPrincipal) || !dstPessoaEndereco.Active() || dstPessoaEndereco.IsEmpty()) return;
    if (!emEdicao(dstPessoaEndereco)) dstPessoaEndereco.Edit();
    dstPessoaEndereco.FieldByName("DESCRICAO")->SetAsString(Descricao);
    const int ordem = dstPessoaEndereco.FieldByName("ORDEM")->AsInteger();
    // The tab is found by the order number and not by position, so the right one is renamed
    // wherever it stands.
    for (TIndiceEndereco& e : FIndiceEnderecos)
        if (e.Ordem == ordem) e.Caption = Descricao;
}

void TDMContatos::RemoverEndereco() {
    if (!emEdicao(TabelaPrincipal) || !dstPessoaEndereco.Active() || dstPessoaEndereco.IsEmpty()) return;
    // Type 0 marks the main address, to which the person's own data and the check of the state
    // registration refer. It can be changed but not removed.
    if (dstPessoaEndereco.FieldByName("TIPO")->AsInteger() == 0)
        throw rtl::Exception("Endereço principal não pode ser removido");
    // Taken before the deletion, after which the cursor is on another address.
    const int ordem = dstPessoaEndereco.FieldByName("ORDEM")->AsInteger();
    dstPessoaEndereco.Delete();
    FIndiceEnderecos.erase(std::remove_if(FIndiceEnderecos.begin(), FIndiceEnderecos.end(),
                                          [ordem](const TIndiceEndereco& e) { return e.Ordem == ordem; }),
                           FIndiceEnderecos.end());
    // The positions are numbered again so that they equal the indexes: removing the middle of 0,
    // 1, 2 leaves 0 and 2, and the 2 becomes 1. SelecionarEndereco relies on that.
    for (size_t i = 0; i < FIndiceEnderecos.size(); ++i) FIndiceEnderecos[i].Posicao = static_cast<int>(i);
}

void TDMContatos::SelecionarEndereco(int Posicao) {
    // A position outside the list is ignored, which covers a click on a tab while the list is
    // empty or has just shrunk.
    if (Posicao < 0 || Posicao >= static_cast<int>(FIndiceEnderecos.size()) || !dstPessoaEndereco.Active()) return;
    const int ordem = FIndiceEnderecos[Posicao].Ordem;
    // Already on that address: nothing is posted or moved, and a row in edit stays as it is.
    if (!dstPessoaEndereco.IsEmpty() && dstPessoaEndereco.FieldByName("ORDEM")->AsInteger() == ordem) return;
    if (emEdicao(dstPessoaEndereco)) dstPessoaEndereco.Post();
    dstPessoaEndereco.Locate("ORDEM", rtl::Variant(ordem));
    // While the person is in edit the chosen address goes into edit too, so the user can type in
    // it at once; otherwise it is just shown.
    if (emEdicao(TabelaPrincipal)) dstPessoaEndereco.Edit();
}

// ---- Small operations ---------------------------------------------------------------

std::vector<std::string> TDMContatos::ValoresDistintos(const std::string& Tabela, const std::string& Coluna) {
    // Table and column names cannot be passed as parameters and go into the text of the statement,
    // so both must pass the check on identifiers before it is put together.
    ValidarIdentificador(Tabela);
    ValidarIdentificador(Coluna);
    std::vector<std::string> r;
    ConsultarLinhas(rtl::Format("select distinct %s from %s", {Coluna, Tabela}), nullptr,
                    [&](db::TIBSQL& q) { r.push_back(q.Fields(0)->AsString()); }, FBancoDados);
    return r;
}

void TDMContatos::CarregarValoresDistintos(ui::TComboBox& Combo, const std::string& Tabela, const std::string& Coluna,
                                           bool IncluirVazio) {
    // The values are read before the list is emptied, so a failing query leaves the combo with
    // what it had.
    const std::vector<std::string> valores = ValoresDistintos(Tabela, Coluna);
    Combo.Items().Clear();
    if (IncluirVazio) Combo.Items().Add("");
    for (const std::string& v : valores) Combo.Items().Add(v);
}

void TDMContatos::lerEmailsAdicionais() {
    // Reads the e-mails once for the person in the row. The flag goes down when another person is
    // scrolled to and is raised from the start for a new one.
    if (FEmailsLidos) return;
    GetEmailsAdicionais(FEmailsAdicionais);
    FEmailsLidos = true;
}

void TDMContatos::EditarEmailsAdicionais() {
    if (!EmEdicao()) return;
    // The window must start from the stored list. What it changes stays in memory until the person
    // is saved, when AntesGravar gathers it and AntesConfirmar writes it.
    lerEmailsAdicionais();
    JanelasPessoas().EditarEmails(FEmailsAdicionais);
}

// Turns what was typed as a site into something that can be opened, or returns an empty text if it
// may not be. With http or https it is returned as typed, apart from blanks around it.
std::string TDMContatos::EnderecoSite(const std::string& URL) {
    const std::string u = rtl::Trim(URL);
    if (u.empty()) return {};
    const std::string minusc = rtl::LowerCase(u);
    if (minusc.rfind("http://", 0) == 0 || minusc.rfind("https://", 0) == 0) return u;
    // Any other scheme is refused; a bare host name is a web address.
    const size_t doisPontos = u.find(':');
    if (doisPontos != std::string::npos && u.find('/') > doisPontos && u.find('.') > doisPontos) return {};
    // A host name has no blanks or quotes; a text with them is treated as no address at all.
    if (u.find_first_of(" \t\r\n\"'") != std::string::npos) return {};
    return "http://" + u;
}

void TDMContatos::AbrirSite() {
    if (!TabelaPrincipal.Active() || TabelaPrincipal.IsEmpty()) return;
    const std::string url = campoTexto("URL");
    if (rtl::Trim(url).empty()) return;
    const std::string endereco = EnderecoSite(url);
    // An empty field is silently ignored above; a text that cannot be opened gets a message, so
    // the user knows why nothing happened.
    if (endereco.empty()) throw rtl::Exception(rtl::Format("Endereço '%s' inválido: use http ou https", {url}));
    os::OpenDocument(endereco);
}

std::string TDMContatos::EnderecoConversa(const std::string& Host, const std::string& Celular,
                                          const std::string& Telefone) {
    // The mobile is preferred, and the ordinary telephone is used if the mobile has no digits.
    // Without either the result is empty.
    std::string numero = rtl::SomenteNumeros(Celular);
    if (numero.empty()) numero = rtl::SomenteNumeros(Telefone);
    if (numero.empty()) return {};
    // Fewer than 12 digits means the country code is missing: area code and number make 10 or 11.
    // "11987654321" becomes "5511987654321", while a number that already has 12 or more is left as
    // it is.
    if (numero.size() < 12) numero = "55" + numero;
    std::string base = rtl::Trim(Host);
    while (!base.empty() && base.back() == '/') base.pop_back();
    const std::string minusc = rtl::LowerCase(base);
    // The host comes from a setting and may hold anything; unless it is a web address the result
    // is empty. Slashes at its end were removed before, so the path is not joined with two.
    if (minusc.rfind("https://", 0) != 0 && minusc.rfind("http://", 0) != 0) return {};
    return base + "/send?phone=" + numero;
}

void TDMContatos::AbrirConversa() {
    std::string host;
    LerConfiguracao("pessoas.whatsapp.url", "https://api.whatsapp.com", false, host, FBancoDados);
    const std::string endereco = EnderecoConversa(host, campoTexto("CELULAR"), campoTexto("TELEFONE"));
    // With no number, or with a host that is not a web address, the action does nothing.
    if (endereco.empty()) return;
    os::OpenDocument(endereco);
}

void TDMContatos::PesquisarBanco() {
    if (!EmEdicao()) return;
    // Leaving the search without a bank changes nothing: the accounts are opened and a row is
    // begun only after one was chosen.
    if (!FDMBancos->Pesquisar(false) || !ModuloTemRegistro(FDMBancos)) return;
    AbrirContasEmitente();
    // The state is tested as well, so that an account already being inserted is not followed by a
    // second new row. Writing the number at the end runs its validation, which brings the bank's
    // name.
    if (dstContasEmitente.IsEmpty() && dstContasEmitente.State() != TDataSetState::dsInsert)
        dstContasEmitente.Append();
    else if (!emEdicao(dstContasEmitente))
        dstContasEmitente.Edit();
    dstContasEmitente.FieldByName("NUMBANCO")->SetAsString(FDMBancos->TabelaPrincipal.FieldByName("NUMBANCO")->AsString());
}

std::string TDMContatos::campoTexto(const std::string& Nome) { return TabelaPrincipal.FieldByName(Nome)->AsString(); }

// ---- Client rules ----------------------------------------------------------------

std::string TDMContatos::DescricaoSituacaoCliente(const std::string& Letra) {
    if (Letra == "I") return "Inativo";
    if (Letra == "N") return "Negativado";
    if (Letra == "P") return "Padrão";
    if (Letra == "R") return "Com restrições";
    if (Letra == "V") return "VIP";
    // A letter without a text of its own is shown as it is, so an unexpected situation remains
    // visible.
    return Letra;
}

void TDMContatos::lembrarCliente() {
    db::TIBDataSet& c = dstClientes;
    // Takes the values of the client in the row as the ones to compare with, in the form the
    // handlers use: the commission type trimmed, the situation reduced to its first letter. With
    // no row nothing is read, and the defaults a new record sets take their place.
    if (c.IsEmpty()) return;
    FCliente.Prazo = c.FieldByName("PADPRAZO")->AsInteger();
    FCliente.Funcionario = c.FieldByName("PADFUNCIONARIO")->AsInteger();
    FCliente.Preco = c.FieldByName("PADPRECO")->AsInteger();
    FCliente.FormaPagamento = c.FieldByName("PADFORMAPAG")->AsInteger();
    FCliente.TipoComissao = rtl::Trim(c.FieldByName("PADTIPOCOM")->AsString());
    FCliente.Comissao = c.FieldByName("PADPCOMISSAO")->AsFloat();
    FCliente.Situacao = rtl::Copy(c.FieldByName("SITUACAO")->AsString(), 1, 1);
    FCliente.Limite = c.FieldByName("LIMITE")->AsCurrency();
    FCliente.NaoContaReceber = c.FieldByName("NCONTAREC")->AsString();
    FCliente.NomeFuncionario = c.FieldByName("NOME_FUNCIONARIO")->AsString();
    FCliente.DescricaoClasse = c.FieldByName("DESCRICAO_CLASSE")->AsString();
    FCliente.DescricaoPrazo = c.FieldByName("DESCRICAO_PRAZO")->AsString();
    FCliente.DescricaoPreco = c.FieldByName("DESCRICAO_PRECO")->AsString();
    FCliente.SiglaFormaPagamento = c.FieldByName("SIGLA_PADFORMAPAG")->AsString();
    FCliente.DescricaoFormaPagamento = c.FieldByName("DESCRICAO_PADFORMAPAG")->AsString();
}

void TDMContatos::guardaPadrao(const char* Rotulo, const std::string& De, const std::string& Para) {
    // Used for the seller, term, price table and payment method. The right is tested on the user
    // first, and a supervisor is asked only if it is lacking.
    if (masterOuPadroes(Usuario)) return;
    const std::string texto =
        rtl::Format("Alteração de padrão de cliente. \"%s\" de %s para %s. Cliente: %5.5d - %s",
                    {std::string(Rotulo), De, Para, codigoPessoa(), campoTexto("NOME_RAZAOSOCIAL")});
    const int a = SolicitarSupervisor(texto, masterOuPadroes);
    // Thrown inside a field's validation, it refuses the value, and the field keeps the former
    // one.
    if (a < 1) throw rtl::Exception(kSemPermissao);
    FSupervisor = a;
}

void TDMContatos::AutorizarAlteracaoCampo(const TField& Campo, const std::string& NovoValor) {
    // Guards the credit limit and the client's situation, and asks for a higher level than merely
    // editing the person does. The text shown to the supervisor names field, new value and person.
    if (masterOuAlterar2(Usuario)) return;
    const std::string texto =
        rtl::Format("Alteração de campo de pessoa (%s), para %s. Pessoa: %5.5d - %s",
                    {Campo.DisplayLabel(), NovoValor, codigoPessoa(), campoTexto("NOME_RAZAOSOCIAL")});
    const int a = SolicitarSupervisor(texto, masterOuAlterar2);
    if (a < 1) throw rtl::Exception(kSemPermissao);
    FSupervisor = a;
}

void TDMContatos::observacaoSituacao(const std::string& Letra) {
    // A minimum of 0, the default of the setting, switches the notes off. A new person has no
    // earlier situation to explain, so none is asked there either.
    if (FTamanhoMinimoObservacao <= 0 || TabelaPrincipal.State() == TDataSetState::dsInsert) return;
    const std::string descricao = DescricaoSituacaoCliente(Letra);
    std::string texto;
    // Asks until the text is long enough. It is declared outside the loop, so a short text is
    // offered again to be completed. Cancelling either dialog throws, and since this runs in the
    // validation of the situation, the change itself is then refused.
    for (;;) {
        if (!ui::InputQuery("Situação",
                            rtl::Format("Informe a observação para a situação \"%s\" (mín. %d caracteres)",
                                        {descricao, FTamanhoMinimoObservacao}),
                            texto))
            throw rtl::Exception(kCancelado);
        // Blanks at the ends do not count: with a minimum of 10, "ok" followed by eight blanks has
        // a length of 2 and is asked again.
        if (rtl::Length(rtl::Trim(texto)) >= FTamanhoMinimoObservacao) break;
        if (ui::MessageDlg(rtl::Format("Observação deve ter no mínimo %d caracteres", {FTamanhoMinimoObservacao}),
                           ui::mtError, ui::mbOKCancel) != ui::mrOk)
            throw rtl::Exception(kCancelado);
    }
    const std::string nota =
        rtl::Format("Situação: \"%s\", %s, por %5.5d - %s - %s",
                    {descricao, rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", DataHoraServidor(FBancoDados)),
                     Usuario.Codigo, Usuario.Nome, texto});
    TField* obs = TabelaPrincipal.FieldByName("OBSERVACOES");
    const std::string atual = obs->AsString();
    // The note goes to the end of the person's remarks on a line of its own, with date and user,
    // so that earlier ones stay. It is part of the person's row and is saved or given up with it.
    obs->SetAsString(atual.empty() ? nota : atual + "\r\n" + nota);
}

void TDMContatos::PesquisarTributacoes() {
    // The tax rules' search belongs to their subsystem.
    if (!emEdicao(dstClientes)) return;
    const int codigo = ServicosProdutos().PesquisarTributacao(*this);
    // A result of 0 or less means nothing was chosen, and the present rule stays.
    if (codigo > 0) dstClientes.FieldByName("PADTRIBUTACAO")->SetAsInteger(codigo);
}

void TDMContatos::PesquisarClassesCliente() {
    // The edit is tested first, so the search window does not open when its result could not be
    // stored. Setting the code runs the field's validation, which looks up the description; the
    // other searches below work in the same way.
    if (!emEdicao(dstClientes) || !FDMClasses->Pesquisar(false) || !ModuloTemRegistro(FDMClasses)) return;
    dstClientes.FieldByName("CLASSE")->SetAsInteger(FDMClasses->TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
}

void TDMContatos::PesquisarVendedor() {
    // The chosen seller still passes through the guard of PADFUNCIONARIO, so picking from the
    // window asks for the same permission as typing the code.
    if (!emEdicao(dstClientes) || !FDMFuncionarios->Pesquisar(false) || !ModuloTemRegistro(FDMFuncionarios)) return;
    dstClientes.FieldByName("PADFUNCIONARIO")
        ->SetAsInteger(FDMFuncionarios->TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
}

void TDMContatos::PesquisarFormaPagamento() {
    if (!FDMFormaPagamento) ServicoIndisponivel("Formas de pagamento");
    if (!emEdicao(dstClientes)) return;
    // Inactive payment methods are hidden in this search, so they are not offered as a new
    // default.
    ServicosFinanceiro().SetMostrarInativos(*FDMFormaPagamento, false);
    if (!FDMFormaPagamento->Pesquisar(false) || !ModuloTemRegistro(FDMFormaPagamento)) return;
    dstClientes.FieldByName("PADFORMAPAG")
        ->SetAsInteger(FDMFormaPagamento->TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
}

void TDMContatos::PesquisarPrazo() {
    if (!emEdicao(dstClientes) || !FDMPrazos->Pesquisar(false) || !ModuloTemRegistro(FDMPrazos)) return;
    dstClientes.FieldByName("PADPRAZO")->SetAsInteger(FDMPrazos->TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
}

void TDMContatos::PesquisarPreco() {
    if (!emEdicao(dstClientes) || !FDMPrecos->Pesquisar(false) || !ModuloTemRegistro(FDMPrecos)) return;
    dstClientes.FieldByName("PADPRECO")->SetAsInteger(FDMPrecos->TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
}

// ---- Employee rules ----------------------------------------------------------------

void TDMContatos::GerarMatricula() {
    // An existing number is kept, which lets several places call this without harm: both roles
    // when switched on, and the new record after its preset. Numbers are also drawn only if the
    // parameter asks for them, and the user types one otherwise.
    if (!emEdicao(TabelaPrincipal) || !TabelaPrincipal.FieldByName("MATRICULA")->IsNull()) return;
    TParametros p(FBancoDados);
    if (!p.GetGerarMatricula()) return;
    // The number shown is the one stored: drawn now, so another station
    // proposing meanwhile draws another (a person given up leaves a gap).
    TabelaPrincipal.FieldByName("MATRICULA")->SetAsString(std::to_string(GenID("GEN_FUNCIONARIOS_CODIGO", 1, FBancoDados)));
}

std::string TDMContatos::SortearSenha() {
    // Letters and digits without the ones read alike (0/O, 1/l/I).
    static constexpr std::string_view alfabeto = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::string senha;
    // A round of 16 random bytes gives up to 16 usable values; rejected ones can leave it short of
    // 10, so rounds are repeated until the password is complete.
    while (senha.size() < 10) {
        const std::string bytes = rtl::RandomBytes(16);
        for (unsigned char b : bytes) {
            // Rejection keeps every character equally likely.
            const unsigned limite = 256 - 256 % alfabeto.size();
            if (b < limite && senha.size() < 10) senha += alfabeto[b % alfabeto.size()];
        }
    }
    return senha;
}

void TDMContatos::GerarNovaSenha(std::string& Destino) {
    // The row must be in edit before the hash can be written, and for a person without an
    // employee's row one is made here.
    EditarFuncionario();
    Destino = SortearSenha();
    // Destino keeps the readable password for the message after the save, while the row gets just
    // its hash.
    dstFuncionario.FieldByName("SENHA")->SetAsString(GerarHashSenha(Destino));
}

// Uses its own variable, so that AposGravar can tell a password replaced by the user from the
// first one of a new employee and show the right message.
void TDMContatos::RedefinirSenha() { GerarNovaSenha(FNovaSenha); }

bool TDMContatos::PertenceAoGrupo(char Grupo) {
    abrirDaPessoa(dstFuncionarioGrupo, "FUNCIONARIO");
    // Stops on the row that matches and leaves the cursor there. DefinirGrupo depends on it, since
    // it deletes the current row.
    for (dstFuncionarioGrupo.First(); !dstFuncionarioGrupo.Eof(); dstFuncionarioGrupo.Next())
        if (dstFuncionarioGrupo.FieldByName("GRUPO")->AsString() == std::string(1, Grupo)) return true;
    return false;
}

void TDMContatos::DefinirGrupo(char Grupo, bool Membro) {
    // Brings the membership to the state wanted and does nothing if it is there already, so that
    // an unchanged group causes no write.
    const bool existe = PertenceAoGrupo(Grupo);
    if (existe && !Membro) {
        // The search above has just left the cursor on this group's row.
        dstFuncionarioGrupo.Delete();
    } else if (!existe && Membro) {
        dstFuncionarioGrupo.Append();
        dstFuncionarioGrupo.FieldByName("FUNCIONARIO")->SetAsInteger(codigoPessoa());
        dstFuncionarioGrupo.FieldByName("GRUPO")->SetAsString(std::string(1, Grupo));
        // In a row read from the database the description comes with the join; in one added here
        // it has to be filled in by hand to be shown before the save.
        dstFuncionarioGrupo.FieldByName("DESCRICAO")->SetAsString(DescricaoGrupo(Grupo, FBancoDados));
        dstFuncionarioGrupo.Post();
    }
}

void TDMContatos::EditarGrupos() {
    // Groups are single characters, and the text holds one for each, so membership is passed
    // around as a plain string of letters.
    const std::string todos = ListaGrupos(FBancoDados);
    std::string membros;
    for (char g : todos)
        if (PertenceAoGrupo(g)) membros += g;
    // The window works on a copy that starts with the present groups. If it is left without
    // confirming, nothing is changed.
    std::string escolhidos = membros;
    if (!JanelasPessoas().EscolherGrupos(todos, escolhidos)) return;
    // Goes through all the groups and not just the chosen ones, because those no longer chosen
    // have to be removed.
    for (char g : todos) DefinirGrupo(g, escolhidos.find(g) != std::string::npos);
}

void TDMContatos::PesquisarEquipe() {
    // As with the client's searches, the employee's row must be in edit before the window opens,
    // and the validation of EQUIPE then fills in the team's name.
    if (!emEdicao(dstFuncionario) || !FDMEquipes->Pesquisar(false) || !ModuloTemRegistro(FDMEquipes)) return;
    dstFuncionario.FieldByName("EQUIPE")->SetAsInteger(FDMEquipes->TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
}

}  // namespace quarv
