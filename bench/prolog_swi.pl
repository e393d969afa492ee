% SWI-Prolog's side of bench/prolog_beside_swi.sh, loaded after a program of
% tests/data/interp/prolog/beside_swi and its swi_dialect.pl.
%   swi_bench_go(Name): the goal "go" with its whole search, its output
%     thrown away, run again and again for a second of processor time at
%     least; writes Name and the milliseconds of the shortest run.
%   swi_bench_nrev(N): N naive reverses of list30 (nrev.pro), less the time
%     of the same loop without them; writes the logical inferences a second.
%   swi_bench_nrev_best(N, K): the most of K such measures.
%   swi_bench_nrev_runs(N): the N reverses alone, for timing the process.

swi_bench_all :- ( go, fail ; true ).

swi_bench_go(Name) :-
    open_null_stream(Null), current_output(Old), set_output(Null),
    swi_bench_all,
    statistics(cputime, T0), swi_bench_loop(T0, 0, 1.0e9, Best),
    set_output(Old), close(Null),
    Ms is Best * 1000,
    format("~w ~4f~n", [Name, Ms]).

% The shortest of the runs: on a shared machine the others wait for the
% processor more or less.
swi_bench_loop(T0, N0, Best0, Best) :-
    statistics(cputime, S), swi_bench_all, statistics(cputime, E),
    N1 is N0 + 1, Best1 is min(Best0, E - S),
    (   E - T0 >= 1.0, N1 >= 3
    ->  Best = Best1
    ;   swi_bench_loop(T0, N1, Best1, Best)
    ).

swi_bench_nrev(N) :-
    swi_bench_nrev_lips(N, Lips),
    format("nrev30 ~0f~n", [Lips]).

swi_bench_nrev_best(N, K) :-
    findall(Lips, (between(1, K, _), swi_bench_nrev_lips(N, Lips)), All),
    max_list(All, Best),
    format("nrev30 ~0f~n", [Best]).

swi_bench_nrev_lips(N, Lips) :-
    statistics(cputime, T0),
    ( between(1, N, _), list30(L), nrev(L, _), fail ; true ),
    statistics(cputime, T1),
    ( between(1, N, _), list30(_), fail ; true ),
    statistics(cputime, T2),
    Lips is 496 * N / ((T1 - T0) - (T2 - T1)).

swi_bench_nrev_runs(N) :-
    ( between(1, N, _), list30(L), nrev(L, _), fail ; true ).
