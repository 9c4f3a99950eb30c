; ModuleID = 'loop.c'
source_filename = "loop.c"
target datalayout = "e-m:e-p270:32:32-p271:32:32-p272:64:64-i64:64-f80:128-n8:16:32:64-S128"
target triple = "x86_64-pc-linux-gnu"

; Function Attrs: noinline nounwind optnone uwtable
define dso_local i32 @f(i32 noundef %0) #0 !dbg !10 {
  %2 = alloca i32, align 4
  store i32 %0, i32* %2, align 4
  call void @llvm.dbg.declare(metadata i32* %2, metadata !15, metadata !DIExpression()), !dbg !16
  br label %3, !dbg !17

3:                                                ; preds = %12, %1
  %4 = load i32, i32* %2, align 4, !dbg !18
  %5 = icmp sgt i32 %4, 0, !dbg !19
  br i1 %5, label %6, label %13, !dbg !17

6:                                                ; preds = %3
  %7 = load i32, i32* %2, align 4, !dbg !20
  %8 = add nsw i32 %7, -1, !dbg !20
  store i32 %8, i32* %2, align 4, !dbg !20
  %9 = srem i32 %7, 3, !dbg !22
  %10 = icmp eq i32 %9, 0, !dbg !23
  br i1 %10, label %11, label %12, !dbg !24

11:                                               ; preds = %6
  br label %13, !dbg !25

12:                                               ; preds = %6
  br label %3, !dbg !17, !llvm.loop !26

13:                                               ; preds = %11, %3
  %14 = load i32, i32* %2, align 4, !dbg !29
  ret i32 %14, !dbg !30
}

; Function Attrs: nofree nosync nounwind readnone speculatable willreturn
declare void @llvm.dbg.declare(metadata, metadata, metadata) #1

attributes #0 = { noinline nounwind optnone uwtable "frame-pointer"="all" "min-legal-vector-width"="0" "no-trapping-math"="true" "stack-protector-buffer-size"="8" "target-cpu"="x86-64" "target-features"="+cx8,+fxsr,+mmx,+sse,+sse2,+x87" "tune-cpu"="generic" }
attributes #1 = { nofree nosync nounwind readnone speculatable willreturn }

!llvm.dbg.cu = !{!0}
!llvm.module.flags = !{!2, !3, !4, !5, !6, !7, !8}
!llvm.ident = !{!9}

!0 = distinct !DICompileUnit(language: DW_LANG_C99, file: !1, producer: "Debian clang version 14.0.6", isOptimized: false, runtimeVersion: 0, emissionKind: FullDebug, splitDebugInlining: false, nameTableKind: None)
!1 = !DIFile(filename: "loop.c", directory: ".", checksumkind: CSK_MD5, checksum: "0e004df423ab60a0ba9206d5745c0d05")
!2 = !{i32 7, !"Dwarf Version", i32 5}
!3 = !{i32 2, !"Debug Info Version", i32 3}
!4 = !{i32 1, !"wchar_size", i32 4}
!5 = !{i32 7, !"PIC Level", i32 2}
!6 = !{i32 7, !"PIE Level", i32 2}
!7 = !{i32 7, !"uwtable", i32 1}
!8 = !{i32 7, !"frame-pointer", i32 2}
!9 = !{!"Debian clang version 14.0.6"}
!10 = distinct !DISubprogram(name: "f", scope: !1, file: !1, line: 1, type: !11, scopeLine: 1, flags: DIFlagPrototyped, spFlags: DISPFlagDefinition, unit: !0, retainedNodes: !14)
!11 = !DISubroutineType(types: !12)
!12 = !{!13, !13}
!13 = !DIBasicType(name: "int", size: 32, encoding: DW_ATE_signed)
!14 = !{}
!15 = !DILocalVariable(name: "n", arg: 1, scope: !10, file: !1, line: 1, type: !13)
!16 = !DILocation(line: 1, column: 11, scope: !10)
!17 = !DILocation(line: 2, column: 3, scope: !10)
!18 = !DILocation(line: 2, column: 10, scope: !10)
!19 = !DILocation(line: 2, column: 12, scope: !10)
!20 = !DILocation(line: 3, column: 10, scope: !21)
!21 = distinct !DILexicalBlock(scope: !10, file: !1, line: 3, column: 9)
!22 = !DILocation(line: 3, column: 13, scope: !21)
!23 = !DILocation(line: 3, column: 17, scope: !21)
!24 = !DILocation(line: 3, column: 9, scope: !10)
!25 = !DILocation(line: 3, column: 23, scope: !21)
!26 = distinct !{!26, !17, !27, !28}
!27 = !DILocation(line: 3, column: 23, scope: !10)
!28 = !{!"llvm.loop.mustprogress"}
!29 = !DILocation(line: 4, column: 10, scope: !10)
!30 = !DILocation(line: 4, column: 3, scope: !10)
