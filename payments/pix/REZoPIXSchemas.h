/*
 * Models JSON objects of the API as value classes derived from TREZoPIXSchema, with DoWriteToJSon
 * and DoReadFromJSon turning members into keys and back. Larger documents hold their parts by
 * value or in TREZoPIXArrayDe lists, so a parsed answer is one tree owned by the outer object.
 * Constructors fix the object's own JSON key, and several also register required keys through
 * ExigirCampos and bring the members to their blank state. IsEmpty states when a part counts as
 * not filled. Text with a rule sits behind a getter and a Set method, while plain values are
 * public members.
 */
#pragma once
// The JSON bodies of the PIX API that are not charges: a received PIX with
// its value components and refunds, refund request and refund, the location
// of a charge, payer and receiver, paging, the PIX list query and the error
// document ("problem"). Setters check and cut; readers store what the JSON
// holds.
#include <cstdint>
#include <string>

#include "payments/pix/REZoPIXBase.h"

namespace quarv {

class TREZoPIXHorario : public TREZoPIXSchema {
public:
    // Clear() is virtual, but while a constructor runs the call reaches this class's own override
    // and not that of a derived class. A derived schema with members of its own therefore has to
    // call it again in its own constructor.
    explicit TREZoPIXHorario(std::string nome = "horario") : TREZoPIXSchema(std::move(nome)) { Clear(); }
    rtl::TDateTime solicitacao = 0, liquidacao = 0;
    // Minutes to add to the written time to reach UTC, so the sign is the opposite of the one in
    // the JSON: a solicitacao ending in -03:00 gives a bias of 180.
    int solicitacao_Bias = 0, liquidacao_Bias = 0;
    void Clear() override;
    bool IsEmpty() const override;
    void Assign(const TREZoPIXHorario& s);

protected:
    void DoWriteToJSon(json::TJSONObject& o) const override;
    void DoReadFromJSon(const json::TJSONObject& o) override;
};

class TREZoPIXDevolucaoSolicitada : public TREZoPIXSchema {
public:
    // With an empty nome the object is written bare, as in {"valor":"10.00"}. A schema that has a
    // name is wrapped in it, as "saque" gives {"saque":{...}}.
    explicit TREZoPIXDevolucaoSolicitada(std::string nome = {}) : TREZoPIXSchema(std::move(nome)) { Clear(); }
    const std::string& descricao() const { return fdescricao; }
    // Cuts the text to 140 characters without raising an error: of 150 letters, 140 are kept.
    void Setdescricao(std::string_view v);
    // ndNENHUMA means that no nature was chosen, and the key is then left out of the JSON.
    TREZoPIXNaturezaDevolucao natureza = TREZoPIXNaturezaDevolucao::ndNENHUMA;
    rtl::Currency valor;
    void Clear() override;
    bool IsEmpty() const override;
    void Assign(const TREZoPIXDevolucaoSolicitada& s);
    // Fills the request from INI content or an INI file (PixIniDe), section
    // "DevolucaoSolicitada", without clearing it first: "descricao" kept as
    // read, "naturezaDevolucao" (the nature's position, 0 by default),
    // "valor" (0 by default).
    void LoadFromIni(std::string_view aIniStr);

protected:
    void DoWriteToJSon(json::TJSONObject& o) const override;
    void DoReadFromJSon(const json::TJSONObject& o) override;
    // Can hold more than 140 characters, since that limit belongs to Setdescricao and LoadFromIni
    // does not apply it.
    std::string fdescricao;
};

class TREZoPIXDevolucao : public TREZoPIXDevolucaoSolicitada {
public:
    // The refund extends the request, so descricao, natureza and valor are inherited. The nested
    // horario is marked mandatory on its own schema, while the plain keys are registered by name.
    explicit TREZoPIXDevolucao(std::string nome = {}) : TREZoPIXDevolucaoSolicitada(std::move(nome)) {
        horario.SetObrigatorio(true);
        ExigirCampos({"id", "rtrId", "valor", "status"});
        Clear();
    }
    const std::string& id() const { return fid; }
    void Setid(std::string_view v);
    std::string rtrId;
    TREZoPIXHorario horario;
    TREZoPIXStatusDevolucao status = TREZoPIXStatusDevolucao::stdNENHUM;
    // The status as the PSP wrote it (the one to show when it is unknown).
    std::string statusPSP;
    const std::string& motivo() const { return fmotivo; }
    void Setmotivo(std::string_view v);
    void Clear() override;
    bool IsEmpty() const override;
    // Copies through a base reference, for code that handles schemas without knowing their
    // concrete type.
    void AssignSchema(const TREZoPIXSchema& s) override;
    // The parameter type differs from that of the inherited Assign, so this one hides it and does
    // not override it. A plain TREZoPIXDevolucaoSolicitada cannot be passed here.
    void Assign(const TREZoPIXDevolucao& s);

protected:
    void DoWriteToJSon(json::TJSONObject& o) const override;
    void DoReadFromJSon(const json::TJSONObject& o) override;
    std::string fid, fmotivo;
};

using TREZoPIXDevolucoes = TREZoPIXArrayDe<TREZoPIXDevolucao>;

class TREZoPIXValor : public TREZoPIXSchema {
public:
    explicit TREZoPIXValor(std::string nome) : TREZoPIXSchema(std::move(nome)) {}
    rtl::Currency valor;
    void Clear() override { valor = rtl::Currency(); }
    // Zero and not given are the same state, so a component of 0.00 counts as empty.
    bool IsEmpty() const override { return valor == rtl::Currency(); }
    void Assign(const TREZoPIXValor& s) { valor = s.valor; }

protected:
    void DoWriteToJSon(json::TJSONObject& o) const override;
    void DoReadFromJSon(const json::TJSONObject& o) override;
};

class TREZoPIXSaqueTroco : public TREZoPIXSchema {
public:
    // chavePrestador is the JSON key for the provider's number. It is passed in separately because
    // the getter's name is spelled differently from the key used below,
    // "prestadorDeServicoDeSaque".
    TREZoPIXSaqueTroco(std::string nome, std::string chavePrestador)
        : TREZoPIXSchema(std::move(nome)), chavePrestador_(std::move(chavePrestador)) { Clear(); }
    rtl::Currency valor;
    bool modalidadeAlteracao = false;
    TREZoPIXModalidadeAgente modalidadeAgente = TREZoPIXModalidadeAgente::maNENHUM;
    int64_t prestadorDoServicoDeSaque() const { return fprestador; }
    // Refuses a number that needs more than eight digits, such as 100000000. A shorter one is
    // padded when written: 12345 goes out as the text "00012345".
    void SetprestadorDoServicoDeSaque(int64_t v);
    void Clear() override;
    // The agent modality alone decides. With valor at 5.00 and the modality at maNENHUM the object
    // still counts as empty and its amount is not written, so set the modality whenever an amount
    // has to go out.
    bool IsEmpty() const override { return modalidadeAgente == TREZoPIXModalidadeAgente::maNENHUM; }
    void Assign(const TREZoPIXSaqueTroco& s);

protected:
    void DoWriteToJSon(json::TJSONObject& o) const override;
    void DoReadFromJSon(const json::TJSONObject& o) override;
    std::string chavePrestador_;
    // Starts at -1, so an unset provider can be told from number 0.
    int64_t fprestador = -1;
};

class TREZoPIXComponentesValor : public TREZoPIXSchema {
public:
    TREZoPIXComponentesValor();
    TREZoPIXValor original{"original"};
    TREZoPIXSaqueTroco saque{"saque", "prestadorDeServicoDeSaque"};
    // Shares the provider key with saque; the two do not collide because each is written inside
    // its own named object.
    TREZoPIXSaqueTroco troco{"troco", "prestadorDeServicoDeSaque"};
    TREZoPIXValor juros{"juros"}, multa{"multa"}, abatimento{"abatimento"}, desconto{"desconto"};
    void Clear() override;
    bool IsEmpty() const override;
    void Assign(const TREZoPIXComponentesValor& s);

protected:
    void DoWriteToJSon(json::TJSONObject& o) const override;
    void DoReadFromJSon(const json::TJSONObject& o) override;
};

class TREZoPIX : public TREZoPIXSchema {
public:
    // Reading a PIX that lacks its amount fails with "Valor ausente em valor", so the zero default
    // of valor is not mistaken for a received amount.
    explicit TREZoPIX(std::string nome = {}) : TREZoPIXSchema(std::move(nome)) {
        ExigirCampos({"endToEndId", "valor", "horario"});
        Clear();
    }
    const std::string& endToEndId() const { return fendToEndId; }
    // Checks the form of the id when IsBacen is on: "E1" is then refused with an exception.
    void SetendToEndId(std::string_view v);
    const std::string& txid() const { return ftxid; }
    // The check depends on IsBacen: 25 letters are accepted with it off and refused with it on.
    // With it on, the text "***" is stored as an empty txid.
    void Settxid(std::string_view v);
    rtl::Currency valor;
    TREZoPIXComponentesValor componentesValor;
    std::string chave;
    rtl::TDateTime horario = 0;
    int horario_Bias = 0;
    const std::string& infoPagador() const { return finfoPagador; }
    void SetinfoPagador(std::string_view v);
    TREZoPIXDevolucoes devolucoes{"devolucoes"};
    void Clear() override;
    bool IsEmpty() const override;
    void AssignSchema(const TREZoPIXSchema& s) override;
    void Assign(const TREZoPIX& s);

protected:
    void DoWriteToJSon(json::TJSONObject& o) const override;
    void DoReadFromJSon(const json::TJSONObject& o) override;
    std::string fendToEndId, ftxid, finfoPagador;
};

using TREZoPIXArray = TREZoPIXArrayDe<TREZoPIX>;

// TREZoPIXLocationCobSolicitada and TREZoPIXLocationCompleta are aliases of this type, not
// subclasses. A change here reaches both, and they cannot be told apart by overloads.
class TREZoPIXLocation : public TREZoPIXSchema {
public:
    explicit TREZoPIXLocation(std::string nome = "loc") : TREZoPIXSchema(std::move(nome)) { Clear(); }
    rtl::TDateTime criacao = 0;
    int criacao_Bias = 0;
    int64_t id = 0;
    std::string location;
    TREZoPIXTipoCobranca tipoCob = TREZoPIXTipoCobranca::tcoNenhuma;
    std::string txId;
    void Clear() override;
    bool IsEmpty() const override;
    void Assign(const TREZoPIXLocation& s);

protected:
    void DoWriteToJSon(json::TJSONObject& o) const override;
    void DoReadFromJSon(const json::TJSONObject& o) override;
};
using TREZoPIXLocationCobSolicitada = TREZoPIXLocation;
using TREZoPIXLocationCompleta = TREZoPIXLocation;

class TREZoPIXDevedorRecebedorBase : public TREZoPIXSchema {
public:
    // The parameter nome is the JSON key of this object and hides the nome() getter inside the
    // constructor. The person's name is kept in fnome.
    explicit TREZoPIXDevedorRecebedorBase(std::string nome) : TREZoPIXSchema(std::move(nome)) { Clear(); }
    const std::string& cnpj() const { return fcnpj; }
    void Setcnpj(std::string_view v);
    const std::string& cpf() const { return fcpf; }
    // Strips the punctuation and verifies the check digits: "111.444.777-35" is stored as
    // 11144477735. A refused number throws and leaves the earlier one in place.
    void Setcpf(std::string_view v);
    const std::string& nome() const { return fnome; }
    void Setnome(std::string_view v);
    std::string cep, cidade, email, logradouro, nomeFantasia, uf;
    void Clear() override;
    bool IsEmpty() const override;
    void Assign(const TREZoPIXDevedorRecebedorBase& s);

protected:
    void DoWriteToJSon(json::TJSONObject& o) const override;
    void DoReadFromJSon(const json::TJSONObject& o) override;
    std::string fcnpj, fcpf, fnome;
};
using TREZoPIXDevedor = TREZoPIXDevedorRecebedorBase;
using TREZoPIXDadosDevedor = TREZoPIXDevedorRecebedorBase;
using TREZoPIXDadosRecebedor = TREZoPIXDevedorRecebedorBase;

class TREZoPIXPaginacao : public TREZoPIXSchema {
public:
    // Needs no Clear() call, because the four counters start at zero through their initialisers.
    TREZoPIXPaginacao() : TREZoPIXSchema("paginacao") {
        ExigirCampos({"itensPorPagina", "paginaAtual", "quantidadeDePaginas", "quantidadeTotalDeItens"});
    }
    int paginaAtual = 0, itensPorPagina = 0, quantidadeDePaginas = 0, quantidadeTotalDeItens = 0;
    void Clear() override { paginaAtual = itensPorPagina = quantidadeDePaginas = quantidadeTotalDeItens = 0; }
    bool IsEmpty() const override;
    void Assign(const TREZoPIXPaginacao& s);
    // The paging of a provider's list as the API gives it: the number of
    // items, a page's size (0: one page of them all) and the first item's
    // position; a list of none is one page.
    void Preencher(int total, int porPagina, int deslocamento);

protected:
    void DoWriteToJSon(json::TJSONObject& o) const override;
    void DoReadFromJSon(const json::TJSONObject& o) override;
};

class TREZoPIXParametrosConsultaPix : public TREZoPIXSchema {
public:
    TREZoPIXParametrosConsultaPix() : TREZoPIXSchema("parametros") {
        paginacao.SetObrigatorio(true);
        ExigirCampos({"inicio", "fim"});
        Clear();
    }
    rtl::TDateTime inicio = 0, fim = 0;
    std::string txid, cpf, cnpj;
    // A plain false cannot show whether the answer said false or left the key out.
    bool txIdPresente = false, devolucaoPresente = false;
    TREZoPIXPaginacao paginacao;
    void Clear() override;
    // Reports filled even right after Clear(), so blank dates do not make the parameters count as
    // absent.
    bool IsEmpty() const override { return false; }

protected:
    void DoWriteToJSon(json::TJSONObject& o) const override;
    void DoReadFromJSon(const json::TJSONObject& o) override;
};

class TREZoPIXConsultados : public TREZoPIXSchema {
public:
    explicit TREZoPIXConsultados(std::string nome = {}) : TREZoPIXSchema(std::move(nome)) {
        parametros.SetObrigatorio(true);
    }
    TREZoPIXParametrosConsultaPix parametros;
    TREZoPIXArray pix{"pix"};
    void Clear() override { parametros.Clear(); pix.Clear(); }
    // A query that found no PIX is still an answer, so an empty pix list does not make this object
    // empty.
    bool IsEmpty() const override { return false; }

protected:
    void DoWriteToJSon(json::TJSONObject& o) const override;
    void DoReadFromJSon(const json::TJSONObject& o) override;
};

class TREZoPIXViolacao : public TREZoPIXSchema {
public:
    explicit TREZoPIXViolacao(std::string nome = {}) : TREZoPIXSchema(std::move(nome)) {}
    std::string razao, propriedade, valor;
    void Clear() override { razao.clear(); propriedade.clear(); valor.clear(); }
    bool IsEmpty() const override { return razao.empty() && propriedade.empty() && valor.empty(); }
    // This class declares no typed Assign, so its own copy goes through the base reference.
    void AssignSchema(const TREZoPIXSchema& s) override;

protected:
    void DoWriteToJSon(json::TJSONObject& o) const override;
    void DoReadFromJSon(const json::TJSONObject& o) override;
};
using TREZoPIXViolacoes = TREZoPIXArrayDe<TREZoPIXViolacao>;

class TREZoPIXProblema : public TREZoPIXSchema {
public:
    explicit TREZoPIXProblema(std::string nome = {}) : TREZoPIXSchema(std::move(nome)) {}
    std::string type_uri, title, detail, correlationId;
    // Written even when it is zero: a blank problem gives {"type":"","title":"","status":0} and
    // not {}.
    int status = 0;
    TREZoPIXViolacoes violacoes{"violacoes"};
    void Clear() override;
    bool IsEmpty() const override;
    void Assign(const TREZoPIXProblema& s);

protected:
    void DoWriteToJSon(json::TJSONObject& o) const override;
    void DoReadFromJSon(const json::TJSONObject& o) override;
};

}  // namespace quarv
